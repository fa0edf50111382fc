"""Runs pytest on the module's tests; exit code 77 (skipped) without pytest or numpy."""
import sys

try:
    import numpy  # noqa: F401
    import pytest
except ImportError as missing:
    print(f"SKIP: {missing.name} is not installed for {sys.executable}")
    sys.exit(77)

sys.exit(pytest.main(sys.argv[1:]))
