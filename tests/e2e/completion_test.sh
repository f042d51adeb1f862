# The bash completion: options after a dash, configurations (.VYC, without the extension) as
# the plain argument, catalogs after --export-csv, mix tapes after --j-card, CSV files after
# --import-csv, a folder after --import-folder, folders always offered to go into.
. "$(dirname "$0")/lib.sh"

cd "$WORK" || exit 1
mkdir music
touch MINE.VYC other.vyc CAT.VYD old.vyd list.csv LIST.CSV notes.txt TAPE.VYT
# shellcheck disable=SC1091
. "$SRC/packaging/vinylary.bash-completion"

complete_line() {  # the words typed so far, the last one being completed
  COMP_WORDS=("$@")
  COMP_CWORD=$(( $# - 1 ))
  COMPREPLY=()
  _vinylary
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

expect() {  # what, expected, got
  [ "$3" = "$2" ] || fail "$1: expected '$2', got '$3'"
}
expect "options" "--demo " "$(complete_line vinylary --de)"
expect "all options" "--cd-insert --demo --export-csv --export-html --heap= --help --import-csv --import-folder --j-card --paper= --version -o " "$(complete_line vinylary -)"
expect "mix tapes" "TAPE.VYT music/ " "$(complete_line vinylary --j-card '')"
expect "a music folder" "music " "$(complete_line vinylary --import-folder '')"
expect "the paper" "a4 letter " "$(complete_line vinylary --paper '')"
expect "configurations" "MINE music/ other " "$(complete_line vinylary '')"
expect "catalogs" "CAT.VYD music/ old.vyd " "$(complete_line vinylary --export-csv '')"
expect "CSV files" "LIST.CSV list.csv music/ " "$(complete_line vinylary --import-csv '')"
expect "a prefix" "CAT.VYD " "$(complete_line vinylary --export-csv C)"
echo PASS
