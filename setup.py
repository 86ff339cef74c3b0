"""Builds the extension of the Python module with the project's CMake.

pyproject.toml holds the package's description; this adds the one thing
setuptools cannot do itself: configure the project with XYW_BUILD_PYTHON=ON
for the interpreter that runs the build, build the target xyw_python, and
put the extension where setuptools packs it. The version is the project's
(CMakeLists.txt). CMAKE_ARGS in the environment adds to the configuration.
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = Path(__file__).resolve().parent


def project_version() -> str:
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(xywreader VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext: Extension) -> None:
        build = Path(self.build_temp).resolve() / "cmake"
        configure = [
            "cmake", "-S", str(ROOT), "-B", str(build),
            "-DCMAKE_BUILD_TYPE=Release",
            "-DXYW_BUILD_PYTHON=ON",
            "-DXYW_BUILD_TESTS=OFF",
            "-DXYW_BUILD_MANPAGE=OFF",
            f"-DPython_EXECUTABLE={sys.executable}",
        ]
        if shutil.which("ninja"):
            configure += ["-G", "Ninja"]
        configure += shlex.split(os.environ.get("CMAKE_ARGS", ""))
        subprocess.run(configure, check=True)
        subprocess.run(
            ["cmake", "--build", str(build), "--target", "xyw_python",
             "--parallel", str(os.cpu_count() or 2)],
            check=True,
        )
        built = build / "python" / "xywreader" / Path(self.get_ext_filename(ext.name)).name
        if not built.is_file():
            sys.exit(f"the build made no {built}")
        target = Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)


setup(
    version=project_version(),
    ext_modules=[Extension("xywreader._xywreader", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    # setuptools' own folders go with the project's other builds.
    options={"build": {"build_base": "build/python"}, "egg_info": {"egg_base": "build/python"}},
)
