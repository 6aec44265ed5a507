#!/usr/bin/env python3
"""The layer walls, checked on what the toolchain reports.

The table lives in CheckLayers.cmake; the configure step writes it to
<build>/layers/table.txt, one line per folder: "folder|reach reach ...". This
script never reads a source file. It reads:

  config   CMake's file API replies (codemodel-v2): the sources each layer
           target compiles, its include folders, precompiled headers and
           compile flags, and the targets it depends on and links. What a
           library hands its users (interface sources, include folders,
           links) is read from a probe program that links it and nothing else.
  launch   runs one command of a layer library's link step, and after the
           last one checks the library's objects (below).
  objects  Ninja's deps log: the headers each object of one library read, by
           their real paths, and how every generated file among them was
           made. On a fault the library's archive is removed, so that the
           next build checks it again instead of taking it as up to date.
  symbols  nm on every layer library: a symbol that one library leaves
           undefined must not be defined only in a layer it may not reach.

Each fault names the file or library and its layer, and what it reached.
"""

import argparse
import glob
import json
import os
import shlex
import struct
import subprocess
import sys
import threading
from concurrent.futures import ThreadPoolExecutor

PROBE_PREFIX = "telvyra_layers_probe_"
LINKABLE = {"STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY", "OBJECT_LIBRARY", "EXECUTABLE"}


class Table:
    """The layer table and the project's two roots."""

    def __init__(self, build):
        self.build = os.path.realpath(build)
        self.reach = {}
        self.located = {}
        with open(os.path.join(self.build, "layers", "table.txt"), encoding="utf-8") as f:
            lines = [line.strip() for line in f if line.strip()]
        self.source = os.path.realpath(lines[0])
        for line in lines[1:]:
            folder, reach = line.split("|", 1)
            self.reach[folder] = set(reach.split())
        # Longest first, so that a subfolder's line wins over its parent's.
        self.folders = sorted(self.reach, key=len, reverse=True)

    def layer_of_rel(self, rel):
        for f in self.folders:
            if rel == f or rel.startswith(f + "/"):
                return f
        return None

    def locate(self, path, base=None):
        """(kind, rel, layer) of a path: kind is "outside" for a file outside
        the project, "build" for one under the build folder (which stands for
        the source folder it mirrors), "source" otherwise."""
        if not os.path.isabs(path):
            path = os.path.join(base or self.build, path)
        if path not in self.located:
            self.located[path] = self._locate(os.path.realpath(path))
        return self.located[path]

    def _locate(self, real):
        for kind, root in (("build", self.build), ("source", self.source)):
            if real == root or real.startswith(root + "/"):
                rel = os.path.relpath(real, root)
                rel = "" if rel == "." else rel
                return kind, rel, self.layer_of_rel(rel)
        return "outside", real, None

    def holds_layers(self, rel):
        """True for a folder that holds layer folders (the roots, app/)."""
        return rel == "" or any(f.startswith(rel + "/") for f in self.folders)

    def may_reach(self, own, kind, rel, layer):
        if layer == own:
            return True
        reach = self.reach.get(own, set())
        return layer in reach or (kind == "source" and rel in reach)

    def shown(self, kind, rel):
        return os.path.join(os.path.basename(self.build), rel) if kind == "build" else rel


def why(layer):
    return f" ({layer}), a layer it may not reach" if layer else ", which belongs to no layer"


# ---- CMake's file API ------------------------------------------------------


class Codemodel:
    def __init__(self, build):
        reply = os.path.join(build, ".cmake", "api", "v1", "reply")
        indexes = sorted(glob.glob(os.path.join(reply, "index-*.json")))
        if not indexes:
            sys.exit("Layer check failed: CMake wrote no file API reply in "
                     f"{reply}; configure the build again")
        with open(indexes[-1], encoding="utf-8") as f:
            index = json.load(f)
        model_file = None
        for r in index["objects"]:
            if r["kind"] == "codemodel" and r["version"]["major"] == 2:
                model_file = r["jsonFile"]
        if model_file is None:
            sys.exit("Layer check failed: the file API reply holds no codemodel; configure again")
        with open(os.path.join(reply, model_file), encoding="utf-8") as f:
            model = json.load(f)
        self.source = model["paths"]["source"]
        self.build = model["paths"]["build"]
        self.targets = {}
        for entry in model["configurations"][0]["targets"]:
            with open(os.path.join(reply, entry["jsonFile"]), encoding="utf-8") as f:
                self.targets[entry["id"]] = json.load(f)
        self.by_name = {t["name"]: t for t in self.targets.values()}
        # Every artifact of the project, by real path and by file name.
        self.artifacts = {}
        self.artifact_names = {}
        for t in self.targets.values():
            for a in t.get("artifacts", []):
                p = a["path"] if os.path.isabs(a["path"]) else os.path.join(self.build, a["path"])
                self.artifacts[os.path.realpath(p)] = t
                self.artifact_names[os.path.basename(p)] = t

    def target_layer(self, table, t):
        rel = t["paths"]["source"]
        return table.layer_of_rel("" if rel == "." else rel)

    def linked_targets(self, fragment):
        """The project targets a link fragment names: a library file by its
        path, or -lname."""
        found = []
        for tok in shlex.split(fragment):
            if tok.startswith("-l"):
                for ending in (".a", ".so"):
                    t = self.artifact_names.get("lib" + tok[2:] + ending)
                    if t:
                        found.append(t)
                continue
            for part in tok.split(","):
                p = part if os.path.isabs(part) else os.path.join(self.build, part)
                t = self.artifacts.get(os.path.realpath(p))
                if t:
                    found.append(t)
        return found


def flag_paths(fragment, base):
    """Paths named by compile flags (-include, -I, -imacros, ...), as they
    exist on disk."""
    out = []
    try:
        tokens = shlex.split(fragment)
    except ValueError:
        tokens = fragment.split()
    for tok in tokens:
        candidates = [tok]
        for prefix in ("-I", "-iquote", "-isystem", "-idirafter", "-include", "-imacros",
                       "--include=", "--imacros=", "-include-pch"):
            if tok.startswith(prefix) and len(tok) > len(prefix):
                candidates.append(tok[len(prefix):])
        if "=" in tok:
            candidates.append(tok.split("=", 1)[1])
        for c in candidates:
            if not c or c.startswith("-"):
                continue
            p = c if os.path.isabs(c) else os.path.join(base, c)
            if os.path.exists(p):
                out.append(p)
                break
    return out


def check_compile(table, model, t, own, who, faults, skip_source=None, users=False):
    """Sources, include folders, precompiled headers and flags of one
    target, against the layer own."""
    src_root = model.source
    for s in t.get("sources", []):
        if skip_source and s["path"].endswith(skip_source):
            continue
        kind, rel, layer = table.locate(s["path"], src_root)
        # A library compiles the files of its own folder; what it hands its
        # users may come from any layer it may reach.
        if layer == own or (users and kind != "outside" and table.may_reach(own, kind, rel, layer)):
            continue
        faults.append(f"{who} compiles {table.shown(kind, rel)}, "
                      + ("a file outside the project" if kind == "outside" else
                         f"which belongs to {layer}" if layer else "which belongs to no layer"))

    def judge(path, what):
        kind, rel, layer = table.locate(path, model.build)
        if kind == "outside" or table.may_reach(own, kind, rel, layer):
            return
        if layer is None and table.holds_layers(rel):
            return
        faults.append(f"{who} {what} {table.shown(kind, rel)}{why(layer)}")

    for g in t.get("compileGroups", []):
        for inc in g.get("includes", []):
            judge(inc["path"], "has the include folder")
        for pch in g.get("precompileHeaders", []):
            judge(pch["header"], "precompiles")
        for frag in g.get("compileCommandFragments", []):
            for p in flag_paths(frag["fragment"], model.build):
                judge(p, "is compiled with a flag that names")


def check_links(table, model, t, own, who, faults, skip=()):
    deps = [model.targets[d["id"]] for d in t.get("dependencies", []) if d["id"] in model.targets]
    for frag in t.get("link", {}).get("commandFragments", []):
        if frag.get("role") == "libraries":
            deps += model.linked_targets(frag["fragment"])
    seen = set()
    faulty = set()
    for d in deps:
        if d["name"] in seen or d["name"] in skip:
            continue
        seen.add(d["name"])
        layer = model.target_layer(table, d)
        if layer is None and d["type"] in ("UTILITY", "INTERFACE_LIBRARY"):
            continue  # builds nothing into the target; what it makes is judged where it is read
        if layer is None or not table.may_reach(own, "", "", layer):
            faults.append(f"{who} links {d['name']}{why(layer)}")
            faulty.add(d["name"])
    return faulty


def cmd_config(args):
    table = Table(args.build)
    model = Codemodel(table.build)
    faults = []
    for t in sorted(model.targets.values(), key=lambda t: t["name"]):
        own = model.target_layer(table, t)
        if own is None or t["type"] not in LINKABLE:
            continue
        who = f"{t['name']} ({own})"
        check_compile(table, model, t, own, who, faults)
        faulty = check_links(table, model, t, own, who, faults)
        # What the library hands every program that links it.
        probe = model.by_name.get(PROBE_PREFIX + t["name"])
        if probe is not None:
            users = f"{t['name']} ({own}), through what it hands the programs that link it,"
            check_compile(table, model, probe, own, users, faults, skip_source="layers/probe.cpp",
                          users=True)
            check_links(table, model, probe, own, users, faults, skip={t["name"]} | faulty)
    report(faults)


# ---- Ninja: the headers each object read -----------------------------------


def read_deps_log(build):
    """{output path: [input paths]} from Ninja's deps log (format 4), the last
    record of each output winning. A record cut short at the end (Ninja still
    writing) is left out."""
    with open(os.path.join(build, ".ninja_deps"), "rb") as f:
        data = f.read()
    magic = b"# ninjadeps\n"
    if not data.startswith(magic):
        sys.exit("Layer check failed: .ninja_deps is not a Ninja deps log")
    (version,) = struct.unpack_from("<i", data, len(magic))
    if version != 4:
        sys.exit(f"Layer check failed: Ninja deps log version {version} is not known here")
    pos = len(magic) + 4
    paths = []
    deps = {}
    end = len(data)
    while pos + 4 <= end:
        (head,) = struct.unpack_from("<I", data, pos)
        size = head & 0x7FFFFFFF
        if pos + 4 + size > end:
            break
        body = data[pos + 4:pos + 4 + size]
        if head >> 31:
            out = struct.unpack_from("<i", body, 0)[0]
            ids = struct.unpack_from(f"<{(size - 12) // 4}i", body, 12)
            if 0 <= out < len(paths):
                deps[paths[out]] = [paths[i] for i in ids if 0 <= i < len(paths)]
        else:
            paths.append(body[:-4].rstrip(b"\0").decode("utf-8", "surrogateescape"))
        pos += 4 + size
    return deps


def ninja(args, build, *tool):
    r = subprocess.run([args.ninja, "-C", build, "-t", *tool], capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit(f"Layer check failed: ninja -t {' '.join(tool[:2])} ...: {r.stderr.strip()}")
    return r.stdout


def query(args, build, outputs):
    """{output: (explicit inputs, implicit inputs, rule)} from ninja -t query."""
    result = {}
    if not outputs:
        return result
    current = None
    section = None
    for line in ninja(args, build, "query", *outputs).splitlines():
        if not line.startswith(" "):
            current = line.rstrip(":")
            result[current] = ([], [], "")
            section = None
        elif line.startswith("  input:"):
            section = "in"
            result[current] = ([], [], line.split(":", 1)[1].strip())
        elif line.startswith("  outputs:"):
            section = None
        elif section == "in":
            item = line.strip()
            if item.startswith("|| "):
                section = "order"
            elif item.startswith("| "):
                result[current][1].append(item[2:])
            else:
                result[current][0].append(item)
    return result


def cmd_objects(args):
    table = Table(args.build)
    build = table.build
    model = Codemodel(build)
    t = model.by_name[args.target]
    own = model.target_layer(table, t)
    faults = []
    artifact = os.path.relpath(os.path.realpath(args.artifact), build)
    objects = query(args, build, [artifact]).get(artifact, ([], [], ""))[0]
    edges = query(args, build, objects)
    deps = read_deps_log(build)
    generated = {}
    for obj in objects:
        kind, rel, layer = table.locate(obj)
        if layer != own:
            faults.append(f"{t['name']} ({own}) archives {table.shown(kind, rel)}, "
                          + (f"which belongs to {layer}" if layer else "which belongs to no layer"))
        explicit, implicit, _ = edges.get(obj, ([], [], ""))
        source = explicit[0] if explicit else obj
        skind, srel, _ = table.locate(source)
        reader = f"{table.shown(skind, srel)} ({t['name']}, {own})"
        # A precompiled header is read by the object through the .gch the
        # object depends on: its own record says what went into it.
        records = [obj] + [i for i in implicit if i.endswith((".gch", ".pch"))]
        for rec in records:
            if rec not in deps:
                faults.append(f"{reader}: Ninja's deps log has no record of what {rec} read; "
                              "build it again")
                continue
            for header in deps[rec]:
                kind, rel, layer = table.locate(header)
                if kind == "outside":
                    continue
                if not table.may_reach(own, kind, rel, layer):
                    faults.append(f"{reader} reads {table.shown(kind, rel)}{why(layer)}")
                elif kind == "build":
                    generated.setdefault(os.path.relpath(os.path.realpath(
                        os.path.join(build, header)), build), reader)
    check_generated(args, table, own, generated, faults, deps)
    # The symbols, early, against the layer libraries already built; the
    # check of the whole set (symbols) runs before any program links.
    faults += symbol_faults(table, model, only=t["name"])
    if faults and os.path.exists(args.artifact):
        os.remove(args.artifact)
    report(faults)


def cmd_launch(args):
    """Runs one command of a library's link step; after the last one, checks
    the library."""
    rc = subprocess.call(args.rest)
    if rc != 0:
        sys.exit(rc)
    if args.rest and args.rest[0] == args.final:
        model = Codemodel(os.path.realpath(args.build))
        artifacts = model.by_name[args.target].get("artifacts", [])
        args.artifact = os.path.join(model.build, artifacts[0]["path"])
        cmd_objects(args)


def check_generated(args, table, own, generated, faults, deps):
    """A file the build made and an object read: what it was made from, what
    its command read (its deps record) and the files its command names must
    be within reach too. CMake's own records (CMakeFiles/ of the build
    folder) are left out here; a file there that an object reads is not."""
    build = table.build
    known = set()
    for line in ninja(args, build, "targets", "all").splitlines():
        known.add(line.rsplit(": ", 1)[0])
    seen = set()
    commands = {}
    todo = dict(generated)
    while todo:
        batch = {g: r for g, r in todo.items() if g in known and g not in seen}
        seen.update(todo)
        todo = {}
        if not batch:
            break
        edges = query(args, build, list(batch))
        for g, reader in batch.items():
            gkind, grel, _ = table.locate(g)
            made = table.shown(gkind, grel)
            explicit, implicit, rule = edges.get(g, ([], [], ""))
            names = explicit + implicit + deps.get(g, [])
            # One command per edge (the outputs of one edge share it).
            edge = (rule, tuple(explicit), tuple(implicit))
            if edge not in commands:
                lines = ninja(args, build, "commands", "-s", g).strip().splitlines()
                commands[edge] = flag_paths(lines[-1], build) if lines else []
            names += commands[edge]
            for n in names:
                kind, rel, layer = table.locate(n)
                if kind == "outside" or (layer is None and table.holds_layers(rel)):
                    continue
                if kind == "build" and rel.startswith("CMakeFiles/"):
                    continue
                if not table.may_reach(own, kind, rel, layer):
                    faults.append(f"{reader} reads {made}, which is made from "
                                  f"{table.shown(kind, rel)}{why(layer)}")
                elif kind == "build":
                    todo[os.path.relpath(os.path.realpath(os.path.join(build, n)), build)] = reader


# ---- nm: who calls whom ----------------------------------------------------


def symbols_of(path, shared, cache, strict=True):
    """(defined, undefined) global symbols of a library, kept in cache (a
    folder) by the library's time and size, so that only a changed library
    is read again. With strict off, a library that cannot be read (another
    step of the build is writing it) gives None."""
    try:
        st = os.stat(path)
    except OSError:
        if strict:
            raise
        return None
    key = f"{os.path.realpath(path)}|{st.st_mtime_ns}|{st.st_size}"
    kept = os.path.join(cache, os.path.basename(path) + ".json")
    try:
        with open(kept, encoding="utf-8") as f:
            data = json.load(f)
        if data["key"] == key:
            return set(data["defined"]), set(data["undefined"])
    except (OSError, ValueError, KeyError):
        pass
    cmd = ["nm", "-g", "-P", "--no-sort"] + (["-D"] if shared else []) + [path]
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        if not strict:
            return None
        sys.exit(f"Layer check failed: {' '.join(cmd)}: {r.stderr.strip()}")
    defined, undefined = set(), set()
    for line in r.stdout.splitlines():
        parts = line.split()
        if len(parts) < 2 or line.endswith(":"):
            continue
        name, kind = parts[0], parts[1]
        if kind == "U":
            undefined.add(name)
        elif kind not in ("w", "v"):
            defined.add(name)
    undefined -= defined
    os.makedirs(cache, exist_ok=True)
    # Several libraries' checks may run at once: each writes a file of its own.
    tmp = f"{kept}.{os.getpid()}.{threading.get_ident()}"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump({"key": key, "defined": sorted(defined), "undefined": sorted(undefined)}, f)
    os.replace(tmp, kept)
    return defined, undefined


def symbol_faults(table, model, only=None):
    """Symbols a layer library uses that only libraries of layers it may not
    reach define; for every layer library, or for the one named only, against
    the libraries that are built."""
    libs = []
    for t in model.targets.values():
        own = model.target_layer(table, t)
        if own is None or t["type"] not in ("STATIC_LIBRARY", "SHARED_LIBRARY", "MODULE_LIBRARY"):
            continue
        for a in t.get("artifacts", [])[:1]:
            path = a["path"] if os.path.isabs(a["path"]) else os.path.join(model.build, a["path"])
            if only is None or os.path.exists(path):
                libs.append((t["name"], own, path, t["type"] != "STATIC_LIBRARY"))
    cache = os.path.join(table.build, "layers", "symbols")
    with ThreadPoolExecutor(max_workers=4) as pool:
        syms = list(pool.map(lambda l: symbols_of(l[2], l[3], cache, only is None or l[0] == only),
                             libs))
    # Early (only set), a library another step is writing right now is left
    # to the check of the whole set.
    kept = [(lib, sym) for lib, sym in zip(libs, syms) if sym is not None]
    libs, syms = [k[0] for k in kept], [k[1] for k in kept]
    definers = {}
    for (name, own, _, _), (defined, _) in zip(libs, syms):
        for s in defined:
            definers.setdefault(s, []).append((name, own))
    found = []
    for (name, own, _, _), (_, undefined) in zip(libs, syms):
        if only is not None and name != only:
            continue
        for s in sorted(undefined):
            where = definers.get(s)
            if not where or any(table.may_reach(own, "", "", layer) for _, layer in where):
                continue
            found.append((name, own, s, where))
    names = demangle([s for _, _, s, _ in found])
    return [f"{name} ({own}) uses {names[s]} [{s}], defined in "
            + ", ".join(f"{lib} ({layer})" for lib, layer in where)
            + ", a layer it may not reach"
            for name, own, s, where in found]


def demangle(names):
    try:
        r = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True)
        out = r.stdout.splitlines()
        if len(out) == len(names):
            return dict(zip(names, out))
    except OSError:
        pass
    return {n: n for n in names}


def cmd_symbols(args):
    table = Table(args.build)
    faults = symbol_faults(table, Codemodel(table.build))
    # The programs link after this check; the mark is written only when it
    # is missing, so that a pass relinks nothing (Ninja looks at its time).
    if faults and os.path.exists(args.stamp):
        os.remove(args.stamp)
    report(faults)
    if not os.path.exists(args.stamp):
        with open(args.stamp, "w", encoding="utf-8"):
            pass


def report(faults):
    if faults:
        unique = list(dict.fromkeys(faults))
        print("Layer check failed:\n  " + "\n  ".join(unique), file=sys.stderr)
        sys.exit(1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("command", choices=["config", "objects", "symbols", "launch"])
    parser.add_argument("--build", required=True)
    parser.add_argument("--ninja", default="ninja")
    parser.add_argument("--target")
    parser.add_argument("--artifact")
    parser.add_argument("--stamp")
    parser.add_argument("--final", help="the last command of a library's link step")
    parser.add_argument("rest", nargs=argparse.REMAINDER, help="launch: the command to run")
    parser.add_argument("--check", help="the table's and this script's hash (reruns the check "
                        "when either changes)")
    args = parser.parse_args()
    {"config": cmd_config, "objects": cmd_objects, "symbols": cmd_symbols,
     "launch": cmd_launch}[args.command](args)


if __name__ == "__main__":
    main()
