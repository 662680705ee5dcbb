"""Writes what lets the page work offline and count its downloads: tornelle-files.json (each
file's size and the version, a hash of them all) and sw.js (the service worker, from
sw.js.in, with that version and list). Run by the browser build after the page's files:
    make_offline.py BUILD_DIR TEMPLATE FILE..."""
import hashlib
import json
import os
import sys


def main():
    build, template, names = sys.argv[1], sys.argv[2], sys.argv[3:]
    digest = hashlib.sha256()
    files = {}
    for name in names:
        with open(os.path.join(build, name), "rb") as f:
            data = f.read()
        digest.update(name.encode() + b"\0" + hashlib.sha256(data).digest())
        files[name] = len(data)
    version = digest.hexdigest()[:16]
    # The listing itself is fetched afresh by the page; the worker keeps it with the rest.
    listing = json.dumps({"version": version, "files": files}, indent=1, sort_keys=True) + "\n"
    with open(os.path.join(build, "tornelle-files.json"), "w") as f:
        f.write(listing)
    cached = dict(files)
    cached["tornelle-files.json"] = len(listing.encode())
    with open(template) as f:
        worker = f.read().replace("@VERSION@", version).replace("@FILES@", json.dumps(cached, sort_keys=True))
    with open(os.path.join(build, "sw.js"), "w") as f:
        f.write(worker)


if __name__ == "__main__":
    main()
