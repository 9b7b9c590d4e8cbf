# Sourced by the cost scripts: `modules` and `targets` for the modules given
# (as "panel" or "korvan_panel"), or for every module the native build has
# when none is given.
modules=("$@")
if ((${#modules[@]} == 0)); then
  for f in build/native/modules/korvan_*.so; do modules+=("$(basename "$f" .so)"); done
fi
targets=()
for m in "${modules[@]}"; do targets+=("korvan_${m#korvan_}"); done
