#pragma once
// The headless runner's scripts: one step per line, "#" starts a comment line, blank lines are
// allowed. Points are screen points, seconds are on the run's virtual clock.
//
//   tap X Y                     a finger down and up at one point
//   press X Y SECONDS           a finger held down (a long press)
//   drag X1 Y1 X2 Y2 [SECONDS]  a finger moved from one point to the other (0.3 s by default)
//   type TEXT                   the rest of the line typed into the focused text input
//   key return|backspace        the keyboard's return or delete key
//   shake                       the phone shaken: a shake motion for the first responder
//   wait SECONDS                the clock moves on, serving the main queue and the network
//   idle                        serve until no request or counted background task (a running
//                               search) is in flight and the main queue is empty
//   shot NAME                   the screen written to SHOTS/NAME.png (NAME: letters, digits, . _ -)
//   measure NAME                a measure of the steps that follow starts (see step_measure.hpp;
//                               the run needs --measures FILE)
//   drawn                       one frame is drawn as the window draws it, and the measure ends:
//                               its figures, the requests sent while it ran and what the screen
//                               shows are added to the measures' file as one line
//   expect TEXT                 a visible label, button, text input or web page shows TEXT
//   open URL                    another app opens the address in this one
//   push JSON                   a push notification with that payload (a JSON object)
//   network off|wifi|cellular   what reachability reports from now on
//   relaunch                    the app ends and starts again on the same home folder
//   answer [API:]CALL FILE      the stand-in answers the next CALL with FILE (API: news or mall)
//   kit NAME ANSWER...          the next answer of a device or vendor kit (see KitAnswer)
//   live TEXT                   the stand-in's live push socket sends TEXT to every client
//   live drop                   the live push socket drops every client; the step ends once the
//                               app's connections are up again (the clock moves on through the
//                               app's wait before it connects again, 30 s at most)
//   screen CLASS [JSON]         the screen registered as CLASS, with its arguments, is opened
//                               ("{{base}}" in the arguments: the stand-in's address;
//                               "{{outside}}": the stand-in by another name, not an own origin)
//   present CLASS [JSON]        the same screen presented modally over the front screen
//
// Files named in a script (answers, kit files) are relative to the script's folder.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json.hpp"

namespace nw::shell {

struct ScriptStep {
    int line = 0;
    std::string word;
    // The numbers of tap, press, drag and wait, in order.
    std::vector<double> numbers;
    // type, expect, open, shot, network, key, live, kit's name, answer's call, screen's class.
    std::string text;
    // answer's file and kit's answer words.
    std::vector<std::string> words;
    // push's payload, screen's arguments.
    Json json;
};

struct ScriptError {
    int line = 0;
    std::string why;
};

struct Script {
    std::filesystem::path file;
    std::vector<ScriptStep> steps;
    // A path named in the script, taken from the script's folder.
    std::filesystem::path resolve(const std::string& path) const;
};

// Reads every line; the first bad line (unknown word, missing or bad number, bad argument) is an
// error with its line number.
std::optional<ScriptError> parseScript(const std::string& text, Script& script);

// "FILE:LINE: why"
std::string describe(const std::filesystem::path& file, const ScriptError& error);

}  // namespace nw::shell
