#pragma once

class Prompter;
class Opener;
class FileChooser;

// What the windows need from the outside world; the entry passes the real ones, tests fakes.
struct Services {
    Prompter& prompter;
    Opener& opener;
    FileChooser& fileChooser;
};
