#pragma once

class Clock;
class FileOps;
class Prompter;
class RunLog;
class RunStop;
class StopInReads;

// What the export run, the site build and the eBay tables all work with, passed in. Each driver's
// context extends it with its own; code that only asks, logs, stops or writes files takes this.
struct RunContext {
    Prompter& prompter;
    RunLog& log;
    RunStop& stop;
    const Clock& clock;
    FileOps& files;
    // The stop question in the run's reads, while the run has one (StopInReads), and how often
    // those reads let the window handle its events there, in ms: 0 at every chance, below 0
    // never (the run then sees its window only between rows, as tests that count its events want).
    StopInReads* reads = nullptr;
    int readPaceMs = 25;
};
