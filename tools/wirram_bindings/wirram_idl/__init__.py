"""Front end of the wirram IDL compiler: lexer, parser, semantic model,
record layout and message naming."""

from .compiler import Loader  # noqa: F401
from .errors import CompileError  # noqa: F401
