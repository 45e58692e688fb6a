#pragma once

// Registers "lumostucksrc" for this test process: a live grey test source in a bin whose start and
// stop hang while the sources are stuck, as a capture driver that no longer answers its stream-on
// or stream-off.
// Safe to call more than once.
void registerStuckSource();

// From now on a lumostucksrc that is started or stopped hangs until unstickSources(), or five seconds at
// most.
void stickSources();
void unstickSources();
