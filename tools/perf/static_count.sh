#!/usr/bin/env bash
# Static instruction counts of the 32-bit build, which cannot run here: for
# every function of a module's object files that takes an element record
# (`(kv::ElementHeader*)`, the element callbacks), the instructions on its
# longest path from entry to exit and the instructions reachable from its
# entry, from `i686-w64-mingw32-objdump -d`.
#
# The longest path follows every forward branch both ways and stops at a
# return, at a jump out of the function (a tail call) and at a backward jump (a
# loop is counted once). A call counts as one instruction: the callee is not
# included (the out-of-line connect retries, and library calls such as fmod).
# Padding after the last return is not reachable and not counted.
#
#   bash tools/perf/static_count.sh MODULE...
# prints MODULE<TAB>function<TAB>longest path<TAB>reachable instructions.
#   bash tools/perf/static_count.sh --compare MODULE...
# compares the windows preset's code with the i386 preset's (the code
# count32.sh runs): how many element callbacks have the same longest path, and
# how the others differ (i386 minus windows, in instructions).
set -euo pipefail
cd "$(dirname "$0")/../.."
if [[ ${1:-} == --compare ]]; then
  shift
  here=$(mktemp -d)
  trap 'rm -rf "$here"' EXIT
  bash "$0" "$@" | cut -f1,2,3 | sort >"$here/windows"
  OBJECTS=build/i386 OBJDUMP=objdump bash "$0" "$@" | cut -f1,2,3 | sort >"$here/i386"
  # Key: module and function; the 32-bit Windows names carry no size suffix here.
  join -t$'\t' <(awk -F'\t' '{print $1 "|" $2 "\t" $3}' "$here/windows" | sort) \
                <(awk -F'\t' '{print $1 "|" $2 "\t" $3}' "$here/i386" | sort) |
    awk -F'\t' '{d = $3 - $2; ++n[d]; ++all} END {
      printf "%d callbacks in both builds; longest path, i386 minus windows:", all
      for (k = -100; k <= 100; ++k) if (k in n) printf " %+d: %d", k, n[k]
      print ""
    }'
  exit 0
fi
objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
objects=${OBJECTS:-build/win32}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for m in "$@"; do
  m=korvan_${m#korvan_}
  dir=$objects/CMakeFiles/$m.dir
  [[ -d $dir ]] || { echo "static_count: no 32-bit objects for $m (build the windows preset)" >&2; exit 1; }
  find "$dir" \( -name '*.obj' -o -name '*.o' \) -print0 | sort -z | xargs -0 -r "$objdump" -d --no-show-raw-insn |
    awk -v mod="$m" '
      function hex(s,   v, i) {
        v = 0
        for (i = 1; i <= length(s); ++i) v = v * 16 + index("0123456789abcdef", substr(s, i, 1)) - 1
        return v
      }
      function flush(   i, k, best, a, t, n, stack, top, seen, reach) {
        if (name == "" || count == 0) return
        # Longest path by address, last instruction first: every edge kept is forward.
        for (i = count; i >= 1; --i) {
          a = addr[i]; t = target[i]
          if (kind[i] == "ret") len[i] = 1
          else if (kind[i] == "jmp") len[i] = 1 + ((t in index_of && t > a) ? len[index_of[t]] : 0)
          else if (kind[i] == "jcc") {
            best = (i < count) ? len[i + 1] : 0
            if ((t in index_of) && t > a && len[index_of[t]] > best) best = len[index_of[t]]
            len[i] = 1 + best
          } else len[i] = 1 + ((i < count) ? len[i + 1] : 0)
        }
        # Instructions reachable from the entry.
        top = 0; stack[++top] = 1; reach = 0
        while (top > 0) {
          i = stack[top--]
          if (i < 1 || i > count || (i in seen)) continue
          seen[i] = 1; ++reach
          t = target[i]
          if ((kind[i] == "jmp" || kind[i] == "jcc") && (t in index_of)) stack[++top] = index_of[t]
          if (kind[i] != "ret" && kind[i] != "jmp") stack[++top] = i + 1
        }
        print mod "\t" name "\t" len[1] "\t" reach
      }
      /^[0-9a-f]+ <[^>]+>:$/ {
        flush()
        name = $2; sub(/^</, "", name); sub(/>:$/, "", name)
        count = 0; delete addr; delete kind; delete target; delete index_of; delete len
        next
      }
      /^ +[0-9a-f]+:\t/ {
        split($0, f, "\t")
        a = f[1]; gsub(/[ :]/, "", a); a = hex(a)
        ins = f[2]; sub(/^ +/, "", ins)
        if (ins == "" || ins ~ /^\(bad\)/) next
        op = ins; sub(/[ \t].*/, "", op)
        ++count; addr[count] = a; index_of[a] = count; target[count] = -1
        if (op ~ /^ret/) kind[count] = "ret"
        else if (op ~ /^jmp/) kind[count] = "jmp"
        else if (op ~ /^j/) kind[count] = "jcc"
        else kind[count] = "op"
        if (kind[count] == "jmp" || kind[count] == "jcc")
          if (match(ins, /[ \t][0-9a-f]+ </)) target[count] = hex(substr(ins, RSTART + 1, RLENGTH - 3))
        next
      }
      END { flush() }'
done | while IFS=$'\t' read -r mod sym longest reach; do
  # i686 symbols carry a leading underscore and stdcall ones an @bytes suffix.
  plain=$sym
  [[ $plain == __Z* ]] && plain=${plain#_}
  plain=${plain%@*}
  printf '%s\t%s\t%s\t%s\n' "$mod" "$plain" "$longest" "$reach"
done >"$tmp/raw"
cut -f2 "$tmp/raw" | c++filt >"$tmp/names"
# A template function appears in every object that uses it: listed once.
paste <(cut -f1 "$tmp/raw") "$tmp/names" <(cut -f3,4 "$tmp/raw") |
  awk -F'\t' 'index($2, "(kv::ElementHeader*)") && !index($2, "[clone") && !seen[$1 "\t" $2]++'
