#pragma once

// Registers "lumostucksrc" for this test process: a live grey test source in a bin whose stop
// hangs while the sources are stuck, as a capture driver that no longer answers its stream-off.
// Safe to call more than once.
void registerStuckSource();

// From now on a lumostucksrc that is stopped hangs until unstickSources(), or five seconds at most.
void stickSources();
void unstickSources();
