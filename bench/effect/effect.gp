# Free memory, page cache and the other process's resident set around each pass, a panel a pass;
# with swap=1, the other process's swapped memory too (column 6 of the swap run's samples).
#   gnuplot -e "csv='effect.csv'; png='effect.png'; amounts='10 100 255 500'; swap=0; \
#     title='...'" effect.gp
set terminal pngcairo size 1200,820 font ",10"
set output png
set datafile separator ","
n = words(amounts)
set multiplot layout (n + 1) / 2, (n > 1 ? 2 : 1) title title
set xlabel "seconds from the start of the pass"
set ylabel "MB"
set yrange [0:*]
set grid
set key bottom right
swapped = swap ? ', csv every ::1 using 2:(($1 == mb) ? $6 : 1/0) with lines lw 2 title "other process, in swap"' : ''
do for [i = 1:n] {
  mb = word(amounts, i) + 0
  set title sprintf("pass of %d MB", mb)
  plot csv every ::1 using 2:(($1 == mb) ? $3 : 1/0) with lines lw 2 title "free in the group", \
       csv every ::1 using 2:(($1 == mb) ? $4 : 1/0) with lines lw 2 title "page cache", \
       csv every ::1 using 2:(($1 == mb) ? $5 : 1/0) with lines lw 2 title "other process, resident" \
       @swapped
}
unset multiplot
