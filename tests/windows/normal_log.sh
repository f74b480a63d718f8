# Sourced by the comparisons: a log as both systems write it alike. Times and dates differ from
# run to run; the identification line after the start names the computer as each system does
# (Windows cuts a long name to 15 letters); the Linux program adds its host path to the saved
# log's, which on Windows is the path itself.
normal() {
    tr -d '\r' <"$1" | sed -E -e '/^\*Início: /{s/.*/*Início: {...}/;n;s/.*/{identificação}/}' \
        -e 's/(Tempo decorrido: ).*/\1{...}/' -e 's/f[0-9]{2}-[0-9]{2}-[0-9]{2} [0-9]{6}\.txt/f{...}.txt/g' \
        -e 's/^(  Log salvo em: .*\.txt) \(.*\)$/\1/'
}
