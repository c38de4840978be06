#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# The strip of the Debian package's program, as Debian's own packaging strips one: the
# symbols and debugging information, and the compilers' notes in .comment and .note.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
