"""pip builds the wheel offline from the tree (pyproject.toml's own backend), installs it
in fresh venvs without system site packages, and the module imports from there, with a
checkout's folders named dozuvoze in the current directory, and with libraries planted
there that the loader must not take. Exit code 77 (skipped) where venvs cannot be made.

    wheel_venv.py SOURCE_DIR BUILD_DIR WORK_DIR VERSION SLIDE
        against the tree's build: a wheel, then pip install . with and without isolation
    wheel_venv.py SOURCE_DIR BUILD_DIR WORK_DIR VERSION SLIDE --prefix CMAKE_DIR
        against BUILD_DIR installed into a prefix (CMAKE_DIR: where the package config
        goes, relative to it): pip install . with and without isolation, then the module's
        pytest suite run from outside the tree against the module pip installed, in a venv
        with the system's site packages (numpy, pytest), with the prefix's tool
"""
import os
import shutil
import subprocess
import sys
import zipfile

source, build, work, version, slide = sys.argv[1:6]
prefix_cmake_dir = sys.argv[7] if sys.argv[6:7] == ["--prefix"] else None
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
environment = dict(os.environ, PIP_NO_INDEX="1", PIP_NO_CACHE_DIR="1",
                   PIP_DISABLE_PIP_VERSION_CHECK="1", CMAKE_BUILD_PARALLEL_LEVEL="2", QT_QPA_PLATFORM="offscreen")
environment.pop("PYTHONPATH", None)
environment.pop("DoZuvoze_DIR", None)
if shutil.which("ccache"):
    environment["CMAKE_CXX_COMPILER_LAUNCHER"] = "ccache"


def run(*command, cwd=work, **extra):
    print("+", " ".join(command).replace("\n", " ")[:200], flush=True)
    return subprocess.run(command, cwd=cwd, env=dict(environment, **extra), check=True,
                          capture_output=True, text=True).stdout


def venv(name, *options):
    folder = os.path.join(work, name)
    made = subprocess.run([sys.executable, "-m", "venv", *options, folder], capture_output=True, text=True)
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
library_dir = sys.argv[1] if len(sys.argv) > 1 else None
if library_dir and os.path.exists("/proc/self/maps"):
    with open("/proc/self/maps") as maps:
        loaded = {{os.path.realpath(line.split()[-1]) for line in maps if "libDoZuvoze.so" in line}}
    assert loaded and all(path.startswith(library_dir + os.sep) for path in loaded), loaded
print(dozuvoze.__file__)
"""


def imports_installed(python, library_dir=None):
    # The current directory holds a checkout named dozuvoze, then is a checkout's python/,
    # then holds broken copies of the libraries the module needs: the loader must
    # search only where they were found, never the current directory.
    shadow = os.path.join(work, "shadow")
    planted = os.path.join(work, "planted")
    if not os.path.exists(shadow):
        os.makedirs(shadow)
        os.symlink(source, os.path.join(shadow, "dozuvoze"))
        os.makedirs(planted)
        for name in ("libDoZuvoze.so.1", "libQt5Core.so.5", "libQt5Gui.so.5"):
            with open(os.path.join(planted, name), "w") as file:
                file.write("not a library\n")
    check = ["-c", IMPORT] + ([os.path.realpath(library_dir)] if library_dir else [])
    for folder in (shadow, os.path.join(source, "python"), planted):
        run(python, *check, cwd=folder)


def against_the_build():
    # A wheel, then installed from the wheel.
    python = venv("wheel-venv")
    run(python, "-m", "pip", "wheel", "--no-deps", "--no-build-isolation", "-w", os.path.join(work, "wheels"),
        source, DoZuvoze_DIR=build)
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
        run(python, "-m", "pip", "install", *isolation, source, DoZuvoze_DIR=build)
        imports_installed(python)


def against_a_prefix():
    prefix = os.path.join(work, "prefix")
    run("cmake", "--install", build, "--prefix", prefix)
    config = os.path.join(prefix, prefix_cmake_dir)
    library_dir = os.path.dirname(os.path.dirname(config))
    setting = ["--config-settings", f"DoZuvoze_DIR={config}"]
    for isolation in ([], ["--no-build-isolation"]):
        python = venv("venv" + "".join(isolation))
        run(python, "-m", "pip", "install", *isolation, *setting, source)
        imports_installed(python, library_dir)

    # The suite, from outside the tree, against the module pip installed.
    python = venv("suite-venv", "--system-site-packages")
    if subprocess.run([python, "-c", "import numpy, pytest"], capture_output=True).returncode != 0:
        print("pip install against the prefix passed; the suite is left out: no numpy or pytest for", sys.executable)
        return
    run(python, "-m", "pip", "install", *setting, source)
    suite = os.path.join(source, "python", "tests")
    outside = os.path.join(work, "outside")
    os.makedirs(outside)
    # dozuvoze is imported before pytest puts the tests' folder first on sys.path.
    started = ("import os, sys, dozuvoze, pytest\n"
               "assert dozuvoze.__file__.startswith(sys.prefix + os.sep), dozuvoze.__file__\n"
               "sys.exit(pytest.main(sys.argv[1:]))\n")
    print(run(python, "-c", started, suite, "-q", "-p", "no:cacheprovider", cwd=outside,
              DOZUVOZE_TOOL=os.path.join(prefix, "bin", "dozuvoze"))[-2000:])


try:
    if prefix_cmake_dir:
        against_a_prefix()
    else:
        against_the_build()
except subprocess.CalledProcessError as failed:
    print(f"exit code {failed.returncode}\n{failed.stdout[-20000:]}\n{failed.stderr[-5000:]}")
    sys.exit(1)
shutil.rmtree(work, ignore_errors=True)
print("wheel built, installed and imported")
