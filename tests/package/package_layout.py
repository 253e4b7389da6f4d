"""What the host install holds, relative to its prefix: shared by the
install-tree check and the Debian package's."""

INSTALLED_FILES = [
    "bin/tavlin",
    "bin/tavlin-demo",
    "lib/tavlin/modules/tavlin-terminal.so",
    "share/man/man1/tavlin.1.gz",
    "share/man/man1/tavlin-demo.1.gz",
    "share/bash-completion/completions/tavlin",
    "share/bash-completion/completions/tavlin-demo",
    "share/doc/tavlin/README.md",
    "share/doc/tavlin/copyright",
    "share/doc/tavlin/changelog.gz",
    "share/doc/tavlin/terminal-keys.md",
    "share/doc/tavlin/cd-player.md",
    "share/doc/tavlin/demo.md",
    "share/doc/tavlin/font.md",
    "share/doc/tavlin/device-differences.md",
]
