#pragma once

#include <string>

// The message of the Error that Call raises, or "no error" when it raises none;
// an error of another kind goes on to the test, which fails with it.
template <class Error, class Call>
std::string MessageOf(Call&& call) {
    try {
        call();
    } catch (const Error& error) {
        return error.Message();
    }
    return "no error";
}
