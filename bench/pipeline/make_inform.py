#!/usr/bin/env python3
"""Writes the Inform 6 program equivalent to a maximal Brelandix source (bench/compiler).

The same text bytes (system and user messages as string arrays, object and location
descriptions as properties, the texts of WRITE in print statements), 256 rooms, 255 objects,
the vocabulary as dictionary words, the connections as direction properties and one routine
per process entry, each testing its verb and noun and doing its condacts in Inform 6's terms.
The source is read in the generator's own form, not in the whole language."""
import argparse
import re

DIRECTIONS = ["n_to", "s_to", "e_to", "w_to", "ne_to", "nw_to", "se_to"]


def sections(path):
    """The source's sections as (name, header, lines)."""
    current = None
    with open(path, encoding="latin-1") as source:
        for raw in source:
            line = raw.rstrip("\n")
            if line.startswith("/") and line[1:4].isalpha() and line[1:4].isupper():
                if current:
                    yield current
                current = (line[1:4], line, [])
            elif current:
                current[2].append(line)
    if current:
        yield current


def numbered_texts(lines):
    """/N followed by its lines, joined with blanks as the compiler joins them."""
    texts, body = [], None
    for line in lines:
        if re.fullmatch(r"/\d+", line):
            if body is not None:
                texts.append(" ".join(body))
            body = []
        elif body is not None and line:
            body.append(line)
    if body is not None:
        texts.append(" ".join(body))
    return texts


def word(text):
    return "'" + text.lower() + "'"


def string_literal(text, out):
    """A string over lines of about 70 characters: Inform reads a line break in it as a blank."""
    out.write('"')
    column = 0
    for piece in text.split(" "):
        if column > 70:
            out.write("\n")
            column = 0
        elif column:
            out.write(" ")
        out.write(piece)
        column += len(piece) + 1
    out.write('"')


def write_array(out, name, texts):
    out.write(f"Array {name} -->\n")
    for text in texts:
        string_literal(text, out)
        out.write("\n")
    out.write(";\n")


CONDITIONS = {
    "PRESENT": "if (parent(Obj{0}) ~= location or player) rfalse;",
    "AT": "if (location ~= Room{0}) rfalse;",
    "NOTZERO": "if (flags->{0} == 0) rfalse;",
    "CARRIED": "if (parent(Obj{0}) ~= player) rfalse;",
}
ACTIONS = {
    "MESSAGE": "print (string) user_messages-->{0}; new_line;",
    "PLUS": "flags->{0} = flags->{0} + {1};",
    "GET": "move Obj{0} to player;",
    "PLACE": "move Obj{0} to Room{1};",
    "LET": "flags->(flags->{0}) = {1};",
    "DOALL": "DoAll(location);",
    "DONE": "done = 1;",
}


def condact(line):
    name, *args = line.split(" ", 1)[0:1] + line.split(" ")[1:]
    if name == "WRITE":
        return "print " + line[len("WRITE "):] + ";"
    args = [a.lstrip("@") for a in args]
    return (CONDITIONS.get(name) or ACTIONS[name]).format(*args)


def write_processes(out, processes, vocabulary):
    for number, lines in processes:
        entries = []
        for line in lines:
            if not line.startswith(" "):
                entries.append((line.split(), []))
            else:
                entries[-1][1].append(condact(line.strip()))
        names = []
        for n, ((verb, noun), body) in enumerate(entries):
            name = f"p{number}e{n}"
            names.append(name)
            out.write(f"[ {name};\n")
            if verb != "_":
                out.write(f"  if (verb_word ~= {word(verb)}) rfalse;\n")
            if noun != "_":
                out.write(f"  if (noun_word ~= {word(noun)}) rfalse;\n")
            for statement in body:
                out.write("  " + statement + "\n")
            out.write("  return done;\n];\n")
        out.write(f"Array pro{number} --> {len(names)} " + " ".join(names) + ";\n")
    out.write("Array processes --> " + " ".join(f"pro{n}" for n, _ in processes) + ";\n")


def write_program(source, out):
    texts, processes, vocabulary, connections, objects = {}, [], [], [], []
    for name, header, lines in sections(source):
        if name in ("STX", "MTX", "OTX", "LTX"):
            texts[name] = numbered_texts(lines)
        elif name == "VOC":
            vocabulary = [line.split()[0] for line in lines if line.strip()]
        elif name == "CON":
            connections = [line.split()[1:] for line in lines if line.strip()]
        elif name == "OBJ":
            objects = [line.split()[1:] for line in lines if line.strip()]
        elif name == "PRO":
            processes.append((int(header.split()[1]), [line for line in lines if line.strip()]))
    out.write("! Generated from a maximal Brelandix source.\n")
    out.write("Global location;\nGlobal done;\nGlobal verb_word;\nGlobal noun_word;\nArray flags -> 256;\n")
    out.write("Property description;\nProperty weight;\nAttribute general;\n")
    for d in DIRECTIONS:
        out.write(f"Property {d};\n")
    out.write("Array vocabulary --> " + " ".join(word(w) for w in vocabulary) + ";\n")
    write_array(out, "system_messages", texts["STX"])
    write_array(out, "user_messages", texts["MTX"])
    out.write('Object player "yo";\n')
    for n, description in enumerate(texts["LTX"]):
        out.write(f'Object Room{n} "lugar {n}"\n with description\n')
        string_literal(description, out)
        exits = connections[n] if n < len(connections) else []
        for d, destination in zip(DIRECTIONS, exits[1::2]):
            out.write(f",\n {d} Room{destination}")
        out.write(";\n")
    for n, (where, weight, noun, adjective, _) in enumerate(objects):
        parent = {"CARRIED": " player", "WORN": " player", "_": ""}.get(where, f" Room{where}")
        out.write(f'Object Obj{n} "objeto {n}"{parent}\n with name {word(noun)} {word(adjective)},'
                  f"\n weight {weight},\n description\n")
        string_literal(texts["OTX"][n], out)
        out.write(";\n")
    out.write("[ DoAll place x; objectloop (x in place) give x general; ];\n")
    write_processes(out, processes, vocabulary)
    out.write("[ Main; location = Room0; move player to location;\n"
              "  print (string) system_messages-->0, processes-->0, vocabulary-->0; ];\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source")
    parser.add_argument("output")
    args = parser.parse_args()
    with open(args.output, "w", encoding="latin-1", newline="\n") as out:
        write_program(args.source, out)


if __name__ == "__main__":
    main()
