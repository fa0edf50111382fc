"""pip builds the wheel offline from the tree (pyproject.toml's own backend, against the
tree's build), installs it in fresh venvs without system site packages, and the module
imports from there, with a checkout's folders named dozuvoze in the current directory.
Exit code 77 (skipped) where venvs cannot be made.

    wheel_venv.py SOURCE_DIR BUILD_DIR WORK_DIR VERSION SLIDE
"""
import os
import shutil
import subprocess
import sys
import zipfile

source, build, work, version, slide = sys.argv[1:6]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
environment = dict(os.environ, DoZuvoze_DIR=build, PIP_NO_INDEX="1", PIP_NO_CACHE_DIR="1",
                   PIP_DISABLE_PIP_VERSION_CHECK="1", CMAKE_BUILD_PARALLEL_LEVEL="2", QT_QPA_PLATFORM="offscreen")
environment.pop("PYTHONPATH", None)
if shutil.which("ccache"):
    environment["CMAKE_CXX_COMPILER_LAUNCHER"] = "ccache"


def run(*command, cwd=work):
    print("+", " ".join(command).replace("\n", " ")[:200], flush=True)
    return subprocess.run(command, cwd=cwd, env=environment, check=True, capture_output=True, text=True).stdout


def venv(name):
    folder = os.path.join(work, name)
    made = subprocess.run([sys.executable, "-m", "venv", folder], capture_output=True, text=True)
    if made.returncode != 0:
        print(f"SKIP: no venv for {sys.executable} (python3-venv): {made.stderr.strip()}")
        sys.exit(77)
    return os.path.join(folder, "bin", "python")


IMPORT = f"""
import importlib.metadata, os, sys
import dozuvoze
assert dozuvoze.__file__.startswith(sys.prefix + os.sep), dozuvoze.__file__
assert dozuvoze.__version__ == importlib.metadata.version("dozuvoze") == {version!r}, dozuvoze.__version__
assert dozuvoze.Slide.read({slide!r}).render(40, 30).shape == (30, 40, 4)
print(dozuvoze.__file__)
"""


def imports_installed(python):
    # The current directory holds a checkout named dozuvoze, then is a checkout's python/.
    shadow = os.path.join(work, "shadow")
    os.makedirs(shadow, exist_ok=True)
    if not os.path.exists(os.path.join(shadow, "dozuvoze")):
        os.symlink(source, os.path.join(shadow, "dozuvoze"))
    for folder in (shadow, os.path.join(source, "python")):
        run(python, "-c", IMPORT, cwd=folder)


# A wheel, then installed from the wheel.
python = venv("wheel-venv")
run(python, "-m", "pip", "wheel", "--no-deps", "--no-build-isolation", "-w", os.path.join(work, "wheels"), source)
(wheel,) = os.listdir(os.path.join(work, "wheels"))
with zipfile.ZipFile(os.path.join(work, "wheels", wheel)) as archive:
    names = archive.namelist()
    assert f"dozuvoze-{version}.dist-info/RECORD" in names and "dozuvoze/py.typed" in names, names
    assert any(name.startswith("dozuvoze/_dozuvoze.") for name in names), names
run(python, "-m", "pip", "install", os.path.join(work, "wheels", wheel))
imports_installed(python)

# pip install . with and without build isolation, each in a fresh venv.
for isolation in ([], ["--no-build-isolation"]):
    python = venv("venv" + "".join(isolation))
    run(python, "-m", "pip", "install", *isolation, source)
    imports_installed(python)
shutil.rmtree(work, ignore_errors=True)
print("wheel built, installed and imported")
