#!/usr/bin/env bash
# Fails when a source file includes a header of a layer above its own:
#   storage   -> nothing of ours above it
#   documents -> not system, widgets, pages, app
#   system    -> not documents, widgets, pages, app
#   widgets  -> not pages, app
#   pages    -> not app
# Ends with "N passed, M failed" (one check per layer).
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A forbidden=(
    [storage]="documents system widgets pages app"
    [documents]="system widgets pages app"
    [system]="documents widgets pages app"
    [widgets]="pages app"
    [pages]="app"
)

passed=0
failed=0
for layer in storage documents system widgets pages; do
    pattern=$(printf '%s/|' ${forbidden[$layer]})
    pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](${pattern%|})"
    if hits=$(grep -rnE "$pattern" "$layer" --include='*.h' --include='*.cpp'); then
        echo "$layer includes a layer above it:"
        echo "$hits"
        failed=$((failed + 1))
    else
        passed=$((passed + 1))
    fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
