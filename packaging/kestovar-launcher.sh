#!/bin/sh
# Starts Kestovar. Without options, on the user's own data folder, made ready (folders and a starter
# level table) on the first start and never removed by an uninstall. --remind alone (what the
# reminders' systemd timer runs) reminds of that folder's routines and makes nothing ready: without the
# folder there is nothing to remind of. Other options (--help, --version, --data DIR, ...) go to the
# program unchanged.
set -eu
here=$(dirname "$(readlink -f "$0")")
prefix=$(dirname "$here")
program="$prefix/libexec/kestovar/kestovar"
remind=false
if [ $# -eq 1 ] && [ "$1" = --remind ]; then
    remind=true
elif [ $# -gt 0 ]; then
    exec "$program" "$@"
fi
# A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
case ${XDG_DATA_HOME:-} in
/*) base=$XDG_DATA_HOME ;;
*)
    # Without a home there is nowhere that is the user's own to keep the data: say so, write nothing.
    case ${HOME:-} in
    /*) base=$HOME/.local/share ;;
    *)
        echo "kestovar: HOME is not set (or not a full path), so there is no data folder to use;" \
            "set HOME or XDG_DATA_HOME, or name one with --data DIR" >&2
        exit 1
        ;;
    esac
    ;;
esac
data="$base/kestovar"
if $remind; then
    [ -d "$data" ] || exit 0
    exec "$program" --data "$data" --remind
fi
"$prefix/share/kestovar/prepare-data.sh" "$data"
exec "$program" --data "$data"
