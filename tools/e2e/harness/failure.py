class Failure(Exception):
    """A run that cannot go on; its message is the one-line reason."""
