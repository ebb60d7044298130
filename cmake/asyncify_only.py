#!/usr/bin/env python3
"""The functions that can be on the stack while the program waits for the page: the browser
build's Asyncify list, written comma-separated for binaryen to read (cmake/web.cmake).

    asyncify_only.py PROBE.wasm OUT

PROBE.wasm is the program linked as the page's is, but with its function names and without
Asyncify's instrumentation: the functions as Asyncify sees them, after binaryen's optimizer
(which runs first in the same step). A wait is a call of an import that Asyncify may suspend (the
page's EM_ASYNC_JS functions, named __asyncjs__*). Every function from which such a call can
be reached must be instrumented; by itself Asyncify takes every indirect call to reach
everything, which instruments most of the program and the whole of the C++ library's streams.

Here a direct call reaches its callee, and an indirect call reaches the functions in the table
whose wasm type is the one it calls through (wasm checks that type at every indirect call),
narrowed by two facts of this program and its libraries:
- the libraries (libc, libc++, libc++abi) call no function of the program through a pointer
  but the atexit hooks (through musl's trampoline `call`, which only __funcs_on_exit calls)
  and the signal handlers (raise): the program derives no class from a library class and
  hands the library no function of its own (a template instantiated with the program's types,
  such as a container's, counts as library code and stays reachable by type);
- every other library function is reached by type, as is every function from the program.
A wrong list breaks the page at the first wait it misses; the browser tests cover every kind
of wait (prompt, pauses, help pages, the listing, the line editors, the questions).
"""
import re
import subprocess
import sys

ASYNC_IMPORT = re.compile(r'^(__asyncjs__.*|emscripten_sleep|fd_sync|__wasi_fd_sync)$')
FUNC = re.compile(r'^ \(func \$(\S+)(.*)$')
IMPORT = re.compile(r'^ \(import "[^"]*" "([^"]*)" \(func \$(\S+)(.*)\)\)$')
# Names are escaped in the text format (\20 for a space, \28 for '('), so none holds a space
# or a ')'.
CALL = re.compile(r'\(call \$([^\s)]+)')
CALL_INDIRECT = re.compile(r'\(call_indirect (?:\$[^\s)]+ )?\(type \$([^\s)]+)\)')
ESCAPE = re.compile(r'\\([0-9a-fA-F]{2})')
# The library's functions that call what the program gave them.
CALLBACK_CALLERS = {'__funcs_on_exit', 'raise'}
# The program's own functions with C names.
PROGRAM_C_NAMES = re.compile(r'(__cxx_global_|_GLOBAL__|main$|__original_main$|__main_argc_argv$|grapheos_)')
LIBRARY_SCOPES = ('std::', '__cxxabiv1::', '__cxa_', 'operator ')


def signature(header):
    params = re.findall(r'\(param (?:\$\S+ )?(\w+)\)', header)
    results = re.findall(r'\(result (\w+)\)', header)
    return ('_'.join(params) or 'none') + '_=>_' + ('_'.join(results) or 'none')


def unescape(name):
    raw = ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), name)
    return raw.encode('latin-1').decode('utf-8', 'replace')


def qualified_name(name):
    """A demangled C++ name without its return type and parameters; None for a C name."""
    name = name.replace('(anonymous namespace)', '{anon}')
    for thunk in ('virtual thunk to ', 'non-virtual thunk to '):
        if name.startswith(thunk):
            name = name[len(thunk):]
    if name.startswith('operator '):
        return name
    paren = next(outside_templates(name, '('), None)
    if paren is None:
        return None
    head = name[:paren]
    # After the last blank outside template arguments: past the return type.
    blanks = list(outside_templates(head, ' '))
    return head[blanks[-1] + 1:] if blanks else head


def outside_templates(text, wanted):
    """The positions of `wanted` in `text` that lie outside template arguments (<...>)."""
    depth = 0
    for i, ch in enumerate(text):
        if ch == '<':
            depth += 1
        elif ch == '>':
            depth -= 1
        elif ch == wanted and depth == 0:
            yield i


def is_library(name):
    q = qualified_name(name)
    if q is None:
        return not PROGRAM_C_NAMES.match(name)
    return q.startswith(LIBRARY_SCOPES)


def balanced(name):
    return all(name.count(o) == name.count(c) for o, c in ('()', '<>', '[]', '{}'))


def main(probe, out):
    text = subprocess.run(['wasm-dis', probe], check=True, capture_output=True, text=True).stdout
    types = {}          # function -> its wasm type
    callees = {}        # function -> functions it calls directly
    indirect = {}       # function -> types it calls through
    table = set()       # functions an indirect call can reach
    seeds = set()
    current = None
    for line in text.splitlines():
        m = IMPORT.match(line)
        if m:
            field, name, rest = m.groups()
            types[name] = signature(rest)
            if ASYNC_IMPORT.match(field):
                seeds.add(name)
            continue
        m = FUNC.match(line)
        if m:
            current = m.group(1)
            types[current] = signature(m.group(2))
            callees[current] = set()
            indirect[current] = set()
            continue
        if line.startswith(' (elem'):
            table.update(re.findall(r'\$([^\s)]+)', line.split('(i32.const', 1)[-1]))
            current = None
            continue
        if not line.startswith('  '):
            current = None
            continue
        if current is not None:
            callees[current].update(CALL.findall(line))
            indirect[current].update(CALL_INDIRECT.findall(line))
    if not seeds:
        sys.exit('asyncify_only.py: no import that waits in ' + probe)

    names = {f: unescape(f) for f in types}
    library = {f: is_library(names[f]) for f in types}
    callers = {}
    for caller, called in callees.items():
        for callee in called:
            callers.setdefault(callee, set()).add(caller)
    through = {}        # type -> functions calling through it
    for caller, sigs in indirect.items():
        for sig in sigs:
            through.setdefault(sig, set()).add(caller)

    def reaches(caller, target):
        """Whether an indirect call in caller can reach target, a table function of its type."""
        if names[target] == 'call':          # musl's atexit trampoline
            return names[caller] == '__funcs_on_exit'
        if library[target]:
            return True
        return not library[caller] or names[caller] in CALLBACK_CALLERS \
            or names[caller].startswith(('dynCall_', 'legalstub$'))

    waiting = set(seeds)
    queue = list(seeds)
    while queue:
        f = queue.pop()
        reached_by = set(callers.get(f, ()))
        if f in table:
            reached_by |= {c for c in through.get(types[f], ()) if reaches(c, f)}
        for caller in reached_by - waiting:
            waiting.add(caller)
            queue.append(caller)

    listed = sorted(names[f] for f in waiting - seeds)
    # binaryen splits the list at commas and joins the pieces again inside brackets.
    unbalanced = [n for n in listed if not balanced(n)]
    if unbalanced:
        sys.exit('asyncify_only.py: names binaryen cannot take apart:\n  ' + '\n  '.join(unbalanced))
    # binaryen reads '*' in a name as a wildcard, and its matcher fails when a whole function
    # name ends where such a '*' stands; a wildcard that matches more only instruments more.
    every = set(names.values())
    clashing = [n for n in listed if any(n[:i] in every for i, ch in enumerate(n) if ch == '*')]
    if clashing:
        sys.exit('asyncify_only.py: names binaryen would misread:\n  ' + '\n  '.join(clashing))
    with open(out, 'w', encoding='utf-8') as file:
        file.write(','.join(listed))
    print(f'asyncify_only.py: {len(listed)} of {len(callees)} functions can be on the stack '
          f'during a wait', file=sys.stderr)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
