"""Writes what lets the page check its downloads and work offline: tornelle-files.json (each
file's size and SHA-256, and the version, a hash of them all) and sw.js (the service worker, from
sw.js.in, with that version and list, the listing itself in it). Run by the browser build after
the page's files:
    make_offline.py BUILD_DIR TEMPLATE FILE..."""
import hashlib
import json
import os
import sys


def entry(data):
    return {"size": len(data), "sha256": hashlib.sha256(data).hexdigest()}


def main():
    build, template, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    digest = hashlib.sha256()
    files = {}
    for name in names:
        with open(os.path.join(build, name), "rb") as f:
            data = f.read()
        files[name] = entry(data)
        digest.update(name.encode() + b"\0" + bytes.fromhex(files[name]["sha256"]))
    version = digest.hexdigest()[:16]
    # The listing itself is fetched afresh by the page; the worker keeps it with the rest.
    listing = json.dumps({"version": version, "files": files}, indent=1, sort_keys=True) + "\n"
    with open(os.path.join(build, "tornelle-files.json"), "w") as f:
        f.write(listing)
    cached = dict(files)
    cached["tornelle-files.json"] = entry(listing.encode())
    with open(template) as f:
        worker = f.read().replace("@VERSION@", version).replace("@FILES@", json.dumps(cached, indent=1, sort_keys=True))
    with open(os.path.join(build, "sw.js"), "w") as f:
        f.write(worker)


if __name__ == "__main__":
    main()
