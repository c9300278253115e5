// A static file server on 127.0.0.1 for `brx estudio`: the Estudio is plain files, and a browser
// runs its modules and its worker only from http://, not from file://.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

// The file a request's path names under root, or none when it leaves root or names nothing.
std::optional<std::filesystem::path> served_file(const std::filesystem::path& root, const std::string& target);

// The media type of a file by its extension; browsers refuse modules and wasm without theirs.
std::string media_type(const std::filesystem::path& file);

// Listens on 127.0.0.1:port (0: any free port), calls ready with the port, then answers GET and
// HEAD requests one at a time until stop() says so (checked at least every half second).
// Returns false, with the reason in out, when it cannot listen.
bool serve_folder(const std::filesystem::path& root, int port, std::ostream& out,
                  const std::function<void(int)>& ready, const std::function<bool()>& stop);
