/*
 * Sorts a command's arguments into options and plain words. Both readers look each word up by its
 * exact name and leave the value to read_option(), which hands it to the option's take(); they
 * differ in what they do with other words. read_command_line() refuses an unknown option, while
 * take_options() passes it on for a later reading.
 */
#include "command_options.h"

namespace gaugebench {

namespace {

const CommandOption *option_named(const std::vector<CommandOption> &options, const std::string &name) {
    for (const CommandOption &option : options)
        if (name == option.name)
            return &option;
    return nullptr;
}

} // namespace

// The function returned holds a reference, so the string must outlive the option that carries it;
// the next two work the same way.
std::function<bool(const std::string &)> keep_value(std::string &into) {
    return [&into](const std::string &value) {
        into = value;
        return true;
    };
}

std::function<bool(const std::string &)> add_value(std::vector<std::string> &into) {
    return [&into](const std::string &value) {
        into.push_back(value);
        return true;
    };
}

std::function<bool(const std::string &)> set_flag(bool &flag) {
    // The assignment's own value, true, is also the answer that the option was accepted.
    return [&flag](const std::string &) { return flag = true; };
}

bool is_option_word(const std::string &arg) {
    // "-5" and "-.5" are numbers and so plain, and "-" alone is too short.
    return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9') && arg[1] != '.';
}

namespace {

// The option at args[i] and its value, if it takes one (i is left on it).
bool read_option(const CommandOption &option, const Arguments &args, size_t &i, std::string &why) {
    if (option.value.empty()) {
        option.take("");
        return true;
    }
    // Built before i moves on, while args[i] is still the option's name.
    const std::string takes = args[i] + " takes " + option.value;
    if (i + 1 == args.size()) {
        why = takes;
        return false;
    }
    // The next word is the value whatever it looks like: in "-o --json", "--json" goes to -o.
    const std::string &value = args[++i];
    if (!option.take(value)) {
        why = takes + ", not \"" + value + "\"";
        return false;
    }
    return true;
}

} // namespace

bool read_command_line(const CommandSyntax &syntax, const Arguments &args, std::vector<std::string> &plain,
                       std::string &why) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (!is_option_word(arg)) {
            plain.push_back(arg);
            continue;
        }
        const CommandOption *option = option_named(syntax.options, arg);
        if (!option) {
            why = "unknown option \"" + arg + "\"";
            return false;
        }
        if (!read_option(*option, args, i, why))
            return false;
    }
    return plain_count_fits(plain, syntax.fewest, syntax.most, syntax.too_few, why);
}

bool take_options(const std::vector<CommandOption> &options, Arguments &args, std::string &why) {
    Arguments rest;
    for (size_t i = 0; i < args.size(); ++i) {
        if (const CommandOption *option = option_named(options, args[i])) {
            if (!read_option(*option, args, i, why))
                return false;
        } else {
            rest.push_back(args[i]);
        }
    }
    // Reached only when every option was read, so a failure leaves the caller's line whole, though
    // earlier options have already been taken.
    args = std::move(rest);
    return true;
}

bool plain_count_fits(const std::vector<std::string> &plain, size_t fewest, size_t most, const std::string &too_few,
                      std::string &why) {
    if (plain.size() < fewest)
        why = too_few;
    else if (plain.size() > most)
        why = "too many arguments: \"" + plain[most] + "\"";
    return plain.size() >= fewest && plain.size() <= most;
}

} // namespace gaugebench
