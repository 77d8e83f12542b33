#!/usr/bin/awk -f
# The line-width change written as a one-pass text rewrite: the yardstick q907-cli apply is
# measured against.
#
#   awk -v set=widths.set -f peer_widths.awk JWC_TEMP.TXT > OUT
#
# The settings file (UTF-8 with a byte-order mark, CR LF) holds on lines 3 to 5 whether lines,
# circles and arcs change, and on lines 6 to 54 the widths of grid rows 1 to 49 (-1 leaves a
# row unchanged). The rewrite follows the current line type ("lt"), drops the file's own "lw"
# records and writes "lw" again only where the width of the next line, polyline, circle, arc
# or other entity with a width differs from the one written last. Output lines end with CR LF.

function ltp_of_row(r) {
    if (r <= 9) return r
    if (r <= 18) return r + 1
    if (r <= 33) return r + 12
    return r + 13
}

function flag(s) {
    s = toupper(s)
    return s == "1" || s == "T" || s == "TR" || s == "TRU" || s == "TRUE" || s == "ON"
}

# Writes "lw" when the entity's width differs from the one written last. A kind that is
# changed takes the width of its line type's row; everything else keeps the file's width.
function width(changed,    w) {
    if (changed && (lt in wid)) w = wid[lt]
    else if (haslw) w = lw
    else return
    if (w != out) {
        print "lw" w
        out = w
    }
}

BEGIN {
    n = 0
    while ((getline line < set) > 0) {
        n++
        sub(/\r$/, "", line)
        if (n == 1) sub(/^\357\273\277/, "", line)
        if (n == 3) dolines = flag(line)
        else if (n == 4) docircles = flag(line)
        else if (n == 5) doarcs = flag(line)
        else if (n >= 6 && n <= 54 && line + 0 >= 0) wid[ltp_of_row(n - 5)] = line + 0
    }
    close(set)
    ORS = "\r\n"
    lt = 1
    out = ""
}

{ sub(/\r$/, "") }

$1 ~ /^lw/ { lw = substr($1, 3) + 0; haslw = 1; next }
$1 ~ /^lt/ { lt = substr($1, 3) + 0 }
$1 == "pl" || (NF == 4 && $1 ~ /^[-+.0-9]/) { width(dolines) }
$1 == "ci" { width(NF == 4 ? docircles : doarcs) }
$1 == "pt" || $1 == "sl" || $1 == "se" { width(0) }

{ print }
