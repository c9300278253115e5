#!/usr/bin/env python3
"""Writes a maximal Brelandix source for timing brxc.

At scale 1: 256 locations with long texts, 255 objects, 256 processes, 20,000 entries,
1,000 vocabulary words and about 5 MB of text. Other scales multiply the entries and the
length of every text (the counts of locations, objects and processes are fixed limits)."""
import argparse
import random

WORDS = ("la sala es amplia y oscura con un olor a humedad que llega desde el fondo donde "
         "una puerta de roble cierra el paso hacia el norte mientras la luz entra por una "
         "ventana alta y estrecha").split()


def text(rng, length):
    """Lines of about 70 characters; the reader joins them with blanks."""
    lines, line, size = [], [], 0
    while size < length:
        word = rng.choice(WORDS)
        line.append(word)
        size += len(word) + 1
        if sum(len(w) + 1 for w in line) > 70:
            lines.append(" ".join(line))
            line = []
    if line:
        lines.append(" ".join(line))
    return "\n".join(lines) + "\n"


def word(n):
    letters = ""
    n += 26 * 26
    while n:
        n, r = divmod(n, 26)
        letters = chr(ord("A") + r) + letters
    return "W" + letters


def vocabulary(out):
    out.write("/VOC\n")
    nouns, verbs, adjectives = [], [], []
    for n in range(1000):
        if n < 14:
            kind, number = "NOUN", n
        elif n < 200:
            kind, number = "VERB", 20 + n % 200
        elif n < 900:
            kind, number = "NOUN", 20 + n % 236
        else:
            kind, number = "ADJECTIVE", n % 256
        out.write(f"{word(n)} {number} {kind}\n")
        {"NOUN": nouns, "VERB": verbs, "ADJECTIVE": adjectives}[kind].append(word(n))
    return nouns, verbs, adjectives


def texts(out, rng, scale, user_messages):
    out.write("/STX\n")
    for n in range(61):
        out.write(f"/{n}\n" + text(rng, 200 * scale))
    out.write("/MTX\n")
    for n in range(user_messages):
        out.write(f"/{n}\n" + text(rng, 1000 * scale))
    out.write("/OTX\n")
    for n in range(255):
        out.write(f"/{n}\n" + text(rng, 2000 * scale))
    out.write("/LTX\n")
    for n in range(256):
        out.write(f"/{n}\n" + text(rng, 8000 * scale))


def connections_and_objects(out, rng, nouns, adjectives):
    out.write("/CON\n")
    for n in range(256):
        exits = " ".join(f"{word(d)} {rng.randrange(256)}" for d in range(0, 14, 2))
        out.write(f"/{n} {exits}\n")
    out.write("/OBJ\n")
    for n in range(255):
        where = rng.choice(["CARRIED", "WORN", "_", str(rng.randrange(256))])
        attributes = "".join(rng.choice("01") for _ in range(32))
        out.write(f"/{n} {where} {rng.randrange(10)} {rng.choice(nouns)} "
                  f"{rng.choice(adjectives)} {attributes}\n")


def condacts(rng, user_messages):
    o, l, f = rng.randrange(255), rng.randrange(256), rng.randrange(256)
    choices = [f" PRESENT {o}", f" AT {l}", f" NOTZERO {f}", f" CARRIED {o}",
               f" MESSAGE {rng.randrange(user_messages)}", f" PLUS {f} {rng.randrange(1000)}",
               f" GET {o}", f" PLACE {o} {l}", " WRITE \"un texto de escritura\"",
               f" LET @{f} 3", " DOALL HERE", " DONE"]
    return "\n".join(rng.sample(choices, 4)) + "\n"


def processes(out, rng, scale, nouns, verbs, user_messages):
    entries = int(20000 * scale)
    for p in range(256):
        out.write(f"/PRO {p}\n")
        for _ in range(entries // 256 + (1 if p < entries % 256 else 0)):
            verb = rng.choice(verbs + ["_"])
            noun = rng.choice(nouns + ["_"])
            out.write(f"{verb} {noun}\n" + condacts(rng, user_messages))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("output")
    parser.add_argument("--scale", type=float, default=1.0)
    args = parser.parse_args()
    rng = random.Random(1)
    user_messages = 2500
    with open(args.output, "w", encoding="latin-1", newline="\n") as out:
        nouns, verbs, adjectives = vocabulary(out)
        texts(out, rng, args.scale, user_messages)
        connections_and_objects(out, rng, nouns, adjectives)
        processes(out, rng, args.scale, nouns, verbs, user_messages)


if __name__ == "__main__":
    main()
