#pragma once

// The exit statuses of lumograb (documented in docs/lumograb.md); scripts rely on their values.
namespace GrabExitStatus {
inline constexpr int Success = 0;
// An exception we did not foresee reached the top; the message names it.
inline constexpr int InternalError = 1;
inline constexpr int BadArguments = 2;
inline constexpr int ConfigMissing = 3;
inline constexpr int OpenFailed = 4;
inline constexpr int BoardRefused = 5;
inline constexpr int GrabFailed = 6;
inline constexpr int SaveFailed = 7;
// A board or imaging call failed outright instead of reporting an error code.
inline constexpr int ComponentFailed = 8;
// Writing lumograb's own output (standard output) failed, as on a full disk.
inline constexpr int OutputFailed = 9;
// A series found a sidecar at its path: one that exists without --append or --overwrite, or one
// --append cannot continue (its last line cut short or not a set's line). Refused before the board
// is opened, so that an earlier series' record is never truncated by a restart.
inline constexpr int SidecarRefused = 10;
// A stop signal ended the run between two grabs or sets, what was written being complete; as a
// shell reports a process that the signal itself ended: 128 + the signal's number.
inline constexpr int stoppedBy(int signal) { return 128 + signal; }
inline constexpr int HungUp = 129; // SIGHUP
inline constexpr int Interrupted = 130; // SIGINT
inline constexpr int Terminated = 143; // SIGTERM
} // namespace GrabExitStatus
