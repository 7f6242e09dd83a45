#pragma once

class Clock;
class FileOps;
class Prompter;
class RunLog;
class RunStop;

// What the export run, the site build and the eBay tables all work with, passed in. Each driver's
// context extends it with its own; code that only asks, logs, stops or writes files takes this.
struct RunContext {
    Prompter& prompter;
    RunLog& log;
    RunStop& stop;
    const Clock& clock;
    FileOps& files;
};
