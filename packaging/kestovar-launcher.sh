#!/bin/sh
# Starts Kestovar in the user's own data folder, made ready (folders and a starter level table) on
# the first start. The folder is never removed by an uninstall.
set -eu
here=$(dirname "$(readlink -f "$0")")
prefix=$(dirname "$here")
data="${XDG_DATA_HOME:-$HOME/.local/share}/kestovar"
"$prefix/share/kestovar/prepare-data.sh" "$data"
cd "$data"
exec "$prefix/libexec/kestovar/kestovar"
