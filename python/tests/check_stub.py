"""mypy on the type stubs, then mypy's stubtest of the stubs against the built module;
exit code 77 (skipped) without mypy."""
import os
import subprocess
import sys
import tempfile

try:
    import mypy  # noqa: F401
except ImportError:
    print(f"SKIP: mypy is not installed for {sys.executable}")
    sys.exit(77)

here = os.path.dirname(os.path.abspath(__file__))
config = os.path.normpath(os.path.join(here, "..", "mypy.ini"))
allowlist = os.path.normpath(os.path.join(here, "..", "stubtest-allowlist.txt"))
checks = [
    [sys.executable, "-m", "mypy", "--config-file", config, "--no-incremental", "-m", "dozuvoze", "-m", "dozuvoze.pillow"],
    [sys.executable, "-m", "mypy.stubtest", "--mypy-config-file", config, "--allowlist", allowlist,
     "--ignore-unused-allowlist", "dozuvoze"],
]
failed = 0
# In a folder of its own: no checkout's dozuvoze/ beside the built one, no cache left behind.
with tempfile.TemporaryDirectory() as folder:
    for check in checks:
        print("+", " ".join(check[1:]), flush=True)
        failed |= subprocess.run(check, cwd=folder).returncode
sys.exit(1 if failed else 0)
