"""The PEP 517 build backend of pyproject.toml: pip install . builds the module offline.

It needs nothing beyond Python's standard library and what the module's CMake build
needs (CMake, a C++ compiler, Qt 5, pybind11, the headers of the Python it runs
under): it configures python/ as a project of its own, which finds the library with
find_package(DoZuvoze 1 CONFIG), installed or a build of the tree, builds the
extension for the running interpreter and writes the wheel itself.

The library is looked for where CMake looks (an installed prefix, CMAKE_PREFIX_PATH),
or in the folder the environment variable DoZuvoze_DIR or the config setting
DoZuvoze_DIR names (pip install --config-settings DoZuvoze_DIR=build .): a build of the whole
tree, for instance. The config setting build-dir keeps the CMake build there.
"""

import base64
import hashlib
import os
import re
import shutil
import subprocess
import sys
import sysconfig
import tempfile
import tomllib
import zipfile

_ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
_PACKAGE = "dozuvoze"


def _project():
    with open(os.path.join(_ROOT, "pyproject.toml"), "rb") as file:
        return tomllib.load(file)["project"]


def _version():
    """The version of CMakeLists.txt's project(): the project has one."""
    with open(os.path.join(_ROOT, "CMakeLists.txt"), encoding="utf-8") as file:
        found = re.search(r"project\(\s*DoZuvoze\s+VERSION\s+([0-9][0-9.]*)", file.read())
    if not found:
        raise RuntimeError("CMakeLists.txt names no project(DoZuvoze VERSION ...)")
    return found[1]


def _tag():
    interpreter = f"cp{sys.version_info.major}{sys.version_info.minor}"
    platform = re.sub(r"[^A-Za-z0-9]", "_", sysconfig.get_platform())
    return f"{interpreter}-{interpreter}-{platform}"


def _dist_info_name():
    return f"{_PACKAGE}-{_version()}.dist-info"


def _metadata():
    project = _project()
    lines = ["Metadata-Version: 2.1", f"Name: {project['name']}", f"Version: {_version()}",
             f"Summary: {project.get('description', '')}"]
    if "requires-python" in project:
        lines.append(f"Requires-Python: {project['requires-python']}")
    for extra, requirements in project.get("optional-dependencies", {}).items():
        lines.append(f"Provides-Extra: {extra}")
        lines += [f"Requires-Dist: {requirement}; extra == \"{extra}\"" for requirement in requirements]
    return "\n".join(lines) + "\n"


def _wheel_file():
    return f"Wheel-Version: 1.0\nGenerator: dozuvoze_wheel\nRoot-Is-Purelib: false\nTag: {_tag()}\n"


def _setting(config_settings, name):
    value = (config_settings or {}).get(name) or os.environ.get(name)
    return value if isinstance(value, str) and value else None


def _build_extension(build_dir, config_settings):
    """Configures and builds python/ alone in build_dir; the package folder it lays out."""
    configure = ["cmake", "-S", os.path.join(_ROOT, "python"), "-B", build_dir,
                 f"-DPython3_EXECUTABLE={sys.executable}", f"-DDOZUVOZE_PYTHON_VERSION={_version()}"]
    if shutil.which("ninja"):
        configure += ["-G", "Ninja"]
    library = _setting(config_settings, "DoZuvoze_DIR")
    if library:
        configure.append(f"-DDoZuvoze_DIR={os.path.abspath(library)}")
    for command in (configure, ["cmake", "--build", build_dir]):
        # The build's output goes where pip shows it (pip -v), not into the hook's answers.
        subprocess.run(command, check=True, stdout=sys.stderr)
    return os.path.join(build_dir, _PACKAGE)


def _record_line(path, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{path},sha256={digest},{len(data)}"


def get_requires_for_build_wheel(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    folder = os.path.join(metadata_directory, _dist_info_name())
    os.makedirs(folder, exist_ok=True)
    for name, text in (("METADATA", _metadata()), ("WHEEL", _wheel_file())):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as file:
            file.write(text)
    return _dist_info_name()


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    kept = _setting(config_settings, "build-dir")
    with tempfile.TemporaryDirectory(prefix="dozuvoze-wheel-") as scratch:
        package = _build_extension(os.path.abspath(kept) if kept else scratch, config_settings)
        files = []
        for name in sorted(os.listdir(package)):
            path = os.path.join(package, name)
            if os.path.isfile(path) and not name.endswith(".pyc"):
                with open(path, "rb") as file:
                    files.append((f"{_PACKAGE}/{name}", file.read()))
        dist_info = _dist_info_name()
        files.append((f"{dist_info}/METADATA", _metadata().encode()))
        files.append((f"{dist_info}/WHEEL", _wheel_file().encode()))
        record = [_record_line(path, data) for path, data in files] + [f"{dist_info}/RECORD,,"]
        files.append((f"{dist_info}/RECORD", ("\n".join(record) + "\n").encode()))
        wheel_name = f"{_PACKAGE}-{_version()}-{_tag()}.whl"
        with zipfile.ZipFile(os.path.join(wheel_directory, wheel_name), "w", zipfile.ZIP_DEFLATED) as wheel:
            for path, data in files:
                info = zipfile.ZipInfo(path, date_time=(1980, 1, 1, 0, 0, 0))
                info.external_attr = (0o755 if path.endswith(".so") else 0o644) << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                wheel.writestr(info, data)
    return wheel_name
