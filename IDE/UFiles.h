// The editor's way to the one writer of every output: bytes go to a new file beside the target,
// renamed over it only when complete and flushed.
#pragma once

#include <QByteArray>
#include <QString>

#include "brx/files.h"

// False with the system's reason when the file could not be written whole; the old file stays.
bool ReplaceFileBytes(const QString& path, const QByteArray& bytes, QString* reason,
                      const file_system_calls& calls = real_file_system_calls());
