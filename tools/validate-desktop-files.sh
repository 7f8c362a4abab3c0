#!/usr/bin/env bash
# The desktop files through the desktop's own validators: the menu entry and the
# software centre description as installed, and the start-with-the-session entry
# as the program writes it (for several executable paths).
#
#   tools/validate-desktop-files.sh BUILD-FOLDER PATH/TO/write_autostart_entry
#   tools/validate-desktop-files.sh --installed ROOT PREFIX
#
# The second form checks only files installed already (a package unpacked into
# ROOT, installed for PREFIX): the menu entry and the description, and that the
# entry starts the installed program with the installed icon.
#
# Any error, warning or hint fails. Exit status: 0 when all pass, 1 when one
# fails, 77 when a validator is missing and cannot be installed.
set -u

installed_only=""
if [ "${1:-}" = "--installed" ]; then
    installed_only=1
    root=${2:?usage: validate-desktop-files.sh --installed ROOT PREFIX}
    prefix=${3:?usage: validate-desktop-files.sh --installed ROOT PREFIX}
else
    build=${1:?usage: validate-desktop-files.sh BUILD-FOLDER PATH/TO/write_autostart_entry}
    writer=${2:?usage: validate-desktop-files.sh BUILD-FOLDER PATH/TO/write_autostart_entry}
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

have_validators() {
    command -v appstreamcli >/dev/null 2>&1 && command -v desktop-file-validate >/dev/null 2>&1
}
if ! have_validators; then
    "$here/install-deps.sh" appstream desktop-file-utils >/dev/null 2>&1
    if ! have_validators; then
        echo "SKIP: appstreamcli or desktop-file-validate is not installed"
        exit 77
    fi
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/calend-desktop-files.XXXXXX")
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

pass() {
    echo "PASS: $1"
    passed=$((passed + 1))
}
fail() {
    echo "FAIL: $1"
    [ -n "${2:-}" ] && printf '%s\n' "$2" | sed 's/^/    /'
    failed=$((failed + 1))
}

# desktop-file-validate prints nothing for a file without errors, warnings or hints.
check_desktop_entry() {
    local what=$1 file=$2 out
    if [ ! -f "$file" ]; then
        fail "$what: $file is missing"
        return
    fi
    if out=$(desktop-file-validate "$file" 2>&1) && [ -z "$out" ]; then
        pass "$what"
    else
        fail "$what" "$out"$'\n'"$(cat "$file")"
    fi
}

# ---------------------------------------------------------------------------
# Installed files: under ROOT (empty: the real root) for PREFIX.
check_installed() {
    local root=$1 prefix=$2
    local applications="$root$prefix/share/applications"
    local metainfo="$root$prefix/share/metainfo"
    local entries components
    mapfile -t entries < <(find "$applications" -name '*.desktop' 2>/dev/null | sort)
    mapfile -t components < <(find "$metainfo" -name '*.metainfo.xml' 2>/dev/null | sort)

    if [ ${#entries[@]} -eq 1 ]; then
        local entry=${entries[0]}
        check_desktop_entry "menu entry $(basename "$entry")" "$entry"
        local categories
        categories=$(sed -n 's/^Categories=//p' "$entry")
        if [ "$categories" = "Office;Calendar;" ]; then
            pass "menu entry categories: $categories"
        else
            fail "menu entry categories: '$categories', expected 'Office;Calendar;'"
        fi
        # It starts the program this install put in place, with the icon it installed.
        local exec icon
        exec=$(sed -n 's/^Exec=//p' "$entry")
        if [ "$exec" = "$prefix/bin/P_CALENDARIO" ] && [ -x "$root$exec" ]; then
            pass "menu entry starts the installed program: $exec"
        else
            fail "menu entry starts '$exec', not the installed $prefix/bin/P_CALENDARIO"
        fi
        icon=$(sed -n 's/^Icon=//p' "$entry")
        if [ -n "$icon" ] && compgen -G "$root$prefix/share/icons/hicolor/*/apps/$icon.*" >/dev/null; then
            pass "menu entry icon $icon is installed"
        else
            fail "menu entry icon '$icon' is not installed under share/icons/hicolor"
        fi
    else
        fail "one menu entry installed in share/applications" "${entries[*]:-none}"
    fi

    if [ ${#components[@]} -eq 1 ]; then
        local component=${components[0]} out status
        out=$(appstreamcli validate --no-net "$component" 2>&1)
        status=$?
        if [ $status -eq 0 ] && ! grep -qE '^[[:space:]]*[EW]:' <<<"$out"; then
            pass "software centre description $(basename "$component")"
        else
            fail "software centre description $(basename "$component")" "$out"
        fi
        # The description names the installed menu entry, and its id is the entry's.
        local id launchable
        id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$component")
        launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$component")
        if [ -n "$id" ] && [ "$launchable" = "$id.desktop" ] && [ -f "$applications/$launchable" ]; then
            pass "launchable $launchable is the installed menu entry"
        else
            fail "launchable '$launchable' (id '$id') is not an installed menu entry"
        fi
    else
        fail "one description installed in share/metainfo" "${components[*]:-none}"
    fi
}

if [ -n "$installed_only" ]; then
    check_installed "$root" "$prefix"
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
fi

prefix="$work/prefix"
if ! out=$(cmake --install "$build" --prefix "$prefix" 2>&1); then
    fail "install into a temporary prefix" "$out"
    echo "$passed passed, $failed failed"
    exit 1
fi
check_installed "" "$prefix"

# ---------------------------------------------------------------------------
# The start-with-the-session entry, for executable paths that need quoting.
paths=(
    "/home/ana/P_CALENDARIO"
    "/home/ana/Meus Programas/Calendário QUORVAN/P_CALENDARIO"
    '/opt/a"b$c`d\e%f/P_CALENDARIO'
    "/tmp/tab	and;semicolon=sign/P_CALENDARIO"
)
n=0
for path in "${paths[@]}"; do
    n=$((n + 1))
    config="$work/config$n"
    mkdir -p "$config"
    XDG_CONFIG_HOME="$config" "$writer" P_CALENDARIO "$path"
    check_desktop_entry "autostart entry for '$path'" "$config/autostart/P_CALENDARIO.desktop"
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
