#!/usr/bin/env python3
# The manual pages as man shows them hold what the program's --help says: every command, every
# option each command's --help lists (in that command's part of saverhost(1)), every exit status
# that --help and README.md name, and kiv-tunnel(6) the options of the add-on and XScreenSaver's.
# Usage: pages-match-help.py BUILD_DIR README.md
import os
import re
import subprocess
import sys
import tempfile

build, readme = sys.argv[1], sys.argv[2]
mistakes = []
environment = dict(os.environ, LC_ALL="C", MANWIDTH="2000", XDG_CONFIG_HOME=tempfile.mkdtemp())
for name in ("DISPLAY", "WAYLAND_DISPLAY", "MANPAGER", "PAGER"):
    environment.pop(name, None)


def output(*command):
    return subprocess.run(command, env=environment, check=True, capture_output=True,
                          text=True).stdout


def page(path):
    """A page as man shows it: {section: {subsection: text}}, the section's own text under ""."""
    sections = {}
    section = subsection = None
    for line in output("man", "-l", path).splitlines():
        if re.match(r"\S", line):
            section, subsection = line.strip(), ""
            sections[section] = {"": ""}
        elif section is not None and re.match(r" {3}\S", line):
            subsection = line.strip()
            sections[section][subsection] = ""
        elif section is not None:
            sections[section][subsection] += line + "\n"
    return sections


def help_options(text):
    """The options of the "Options:" block of a --help, as their names: ["-h", "--help", ...]."""
    block = text.split("\nOptions:\n", 1)[1].split("\n\n", 1)[0]
    names = []
    for line in block.splitlines():
        head = line.split()[0]
        names += head.split(",")
    return names


def exit_statuses(text):
    """The statuses an "Exit codes: 0 success; ...; 128 + N: ..." line names."""
    line = re.search(r"^Exit codes: (.*)$", text, re.M).group(1)
    return [re.match(r"(\d+(?: \+ N)?)", part.strip()).group(1) for part in line.split(";")]


def names(text, name):
    return re.search(r"(?<![\w-])" + re.escape(name) + r"(?![\w-])", text) is not None


def entry_heads(text):
    """The heads of a section's entries: "0", "--out FILE", "-q, --quiet"; a paragraph of the
    section's own starts with a word."""
    # A short head shares its line with the text, two spaces or more after it.
    return [re.split(r"\s{2,}", line.strip())[0] for line in text.splitlines()
            if re.match(r" {7}[-\d]", line)]


program = os.path.join(build, "bin", "saverhost")
host = page(os.path.join(build, "src", "saverhost", "saverhost.1"))
for wanted in ("OPTIONS", "COMMANDS", "EXIT STATUS", "FILES"):
    if wanted not in host:
        mistakes.append(f"saverhost(1) has no section {wanted}")

main_help = output(program, "--help")
statuses = set(exit_statuses(main_help))
own = host.get("OPTIONS", {}).get("", "")
for option in help_options(main_help):
    if not names(own, option):
        mistakes.append(f"saverhost(1) OPTIONS lacks {option}")
commands = re.findall(r"^  (\S+)", main_help.split("\nSubcommands:\n", 1)[1].split("\n\n")[0], re.M)
if not commands:
    mistakes.append("saverhost --help lists no commands")
for command in commands:
    command_help = output(program, command, "--help")
    statuses |= set(exit_statuses(command_help))
    part = host.get("COMMANDS", {}).get(command)
    if part is None:
        mistakes.append(f"saverhost(1) COMMANDS has no part {command}")
        continue
    heads = " ".join(entry_heads(part))
    for option in help_options(command_help):
        # --help is named once, in OPTIONS, for every command.
        if not names(heads, option) and not (option in ("-h", "--help") and names(own, option)):
            mistakes.append(f"saverhost(1) COMMANDS {command} lacks {option}")

# README's table of exit codes, whose first column is the status.
readme_text = open(readme, encoding="utf-8").read()
table = readme_text.split("### Exit codes and signals", 1)[1].split("\n\n", 2)[1]
statuses |= set(re.findall(r"^\| (\d+(?: \+ N)?) \|", table, re.M))
listed = entry_heads(host.get("EXIT STATUS", {}).get("", ""))
for status in sorted(statuses):
    if status not in listed:
        mistakes.append(f"saverhost(1) EXIT STATUS lacks {status} (has {listed})")
if "128 + N" not in statuses:
    mistakes.append(f"neither --help nor README.md names 128 + N: {sorted(statuses)}")

# kiv-tunnel(6): the options its --help adds from the option file and the XScreenSaver options
# of run, whose help names their one-dash form.
hack = page(os.path.join(build, "src", "saver", "kiv-tunnel.6"))
hack_help = output(os.path.join(build, "libexec", "xscreensaver", "kiv-tunnel"), "--help")
wanted = ["-" + name for name in re.findall(r"\(also -([\w-]+)\)", hack_help)]
if not wanted:
    mistakes.append("kiv-tunnel --help names no one-dash XScreenSaver option")
add_on = re.search(r"\nOptions of [^\n]*, also with one dash:\n(.*?)\n\n", hack_help, re.S)
if add_on is None:
    mistakes.append("kiv-tunnel --help lists no options of the add-on")
else:
    wanted += [line.split()[0][1:] for line in add_on.group(1).splitlines()]
hack_heads = " ".join(entry_heads(hack.get("OPTIONS", {}).get("", "")))
synopsis = "".join(hack.get("SYNOPSIS", {}).values())
for option in wanted:
    if not names(hack_heads, option):
        mistakes.append(f"kiv-tunnel(6) OPTIONS lacks {option}")
    if not names(synopsis, option):
        mistakes.append(f"kiv-tunnel(6) SYNOPSIS lacks {option}")

for mistake in mistakes:
    print(f"pages-match-help.py: {mistake}", file=sys.stderr)
sys.exit(1 if mistakes else 0)
