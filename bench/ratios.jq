# The target ratios of medians (wall time) from Google Benchmark's JSON, one line each:
# "ratio NAME VALUE target TARGET", VALUE "missing" when a benchmark of the pair did not run.
def ns: if .time_unit == "ms" then .real_time * 1e6 elif .time_unit == "us" then .real_time * 1e3
        elif .time_unit == "s" then .real_time * 1e9 else .real_time end;
def medians: [.benchmarks[] | select(.aggregate_name == "median" and (.error_occurred | not))
              | {key: .run_name, value: ns}] | from_entries;
def targets: [
  ["tick_2048_fit_per_memcpy", "BM_Tick/2048/2048/0", "BM_Memcpy/2048/2048", 4],
  ["tick_640_fit_per_memcpy", "BM_Tick/640/480/0", "BM_Memcpy/640/480", 15],
  ["paint_zoom_10.5_per_zoom_1", "BM_Paint/1050", "BM_Paint/100", 1.5],
  ["paint_per_qtdrawgray_fit", "BM_Paint/0", "BM_QtDrawGray/0", 0.5],
  ["paint_per_qtdrawgray_1", "BM_Paint/100", "BM_QtDrawGray/100", 0.5],
  ["paint_per_qtdrawgray_10.5", "BM_Paint/1050", "BM_QtDrawGray/1050", 0.5],
  ["binarize_per_cvthreshold_640", "BM_Binarize/640/480", "BM_CvThreshold/640/480", 1.5],
  ["binarize_per_cvthreshold_2048", "BM_Binarize/2048/2048", "BM_CvThreshold/2048/2048", 1.5],
  ["save_per_cvimwrite_640", "BM_Save/640/480", "BM_CvImwrite/640/480", 1.3],
  ["save_per_cvimwrite_2048", "BM_Save/2048/2048", "BM_CvImwrite/2048/2048", 1.3],
  ["gstgrab_640_per_memcpy", "BM_GstGrab/640/480/iterations:20/manual_time", "BM_Memcpy/640/480", 2],
  ["gstgrab_2048_per_memcpy", "BM_GstGrab/2048/2048/iterations:20/manual_time", "BM_Memcpy/2048/2048", 2]
];
medians as $m
| targets[]
| . as [$name, $num, $den, $target]
| if ($m[$num] != null and $m[$den] != null and $m[$den] > 0)
  then "ratio \($name) \((($m[$num] / $m[$den]) * 1000 | round) / 1000) target \($target)"
  else "ratio \($name) missing target \($target)" end
