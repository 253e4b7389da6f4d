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
    "share/doc/tavlin/README",
    "share/doc/tavlin/copyright",
    "share/doc/tavlin/changelog.gz",
    "share/doc/tavlin/terminal-keys.md.gz",
    "share/doc/tavlin/cd-player.md.gz",
    "share/doc/tavlin/demo.md.gz",
    "share/doc/tavlin/font.md.gz",
    "share/doc/tavlin/device-differences.md.gz",
    "share/doc/tavlin/sound.md.gz",
    "share/doc/tavlin/reliability.md.gz",
    "share/applications/tavlin.desktop",
    "share/icons/hicolor/scalable/apps/tavlin.svg",
]
