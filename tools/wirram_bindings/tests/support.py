"""Helpers shared by the tests."""

import os
import tempfile

from wirram_idl.compiler import Loader
from wirram_idl.errors import CompileError

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
MANIFEST = os.path.join(DATA, "manifest")


def load(path, include_dirs=(), features=()):
    return Loader(include_dirs, features).load_file(path)


def compile_snippet(text, extra_files=None):
    """Compiles text as 'snippet.wirram' in a scratch directory that also
    holds extra_files ({name: text}); returns the module."""
    with tempfile.TemporaryDirectory() as d:
        for name, body in (extra_files or {}).items():
            with open(os.path.join(d, name), "w") as fh:
                fh.write(body)
        path = os.path.join(d, "snippet.wirram")
        with open(path, "w") as fh:
            fh.write(text)
        cwd = os.getcwd()
        os.chdir(d)
        try:
            return Loader(["."]).load_file("snippet.wirram")
        finally:
            os.chdir(cwd)


def errors_of(text, extra_files=None):
    """The diagnostics of a snippet that must fail, as strings."""
    try:
        compile_snippet(text, extra_files)
    except CompileError as e:
        return [str(d) for d in e.diagnostics]
    raise AssertionError("snippet compiled without errors:\n" + text)
