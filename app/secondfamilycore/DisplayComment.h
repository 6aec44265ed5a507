#pragma once
// The display comment of a second-family logger: at most 12 characters of a
// small set. The conversion turns what the user typed into such a comment.
#include <QString>

#include <cstdint>

inline constexpr int DisplayCommentMaxChars = 12;

// Flags of convertDisplayComment.
inline constexpr int16_t DisplayCommentCut = 1;      // cut to 12 characters
inline constexpr int16_t DisplayCommentDropped = 2;  // at least one character dropped
inline constexpr int16_t DisplayCommentFailed = 4;   // the conversion failed; the text is empty

// Keeps, in order, the characters a logger's display can show: "(" ")" "*"
// "+" "-" "." "/", the digits, ":" ";" "<" "=" ">" "?" "@", "A" to "Z", "["
// "\" "]" and "a" to "z"; every other character (the blank, full-width
// characters and kana included) is dropped. A character the code page
// cannot hold counts as "?" and stays as "?". The result is cut to 12
// characters; the characters after the thirteenth kept one are not looked
// at. The text is replaced by the result; 0 means it was taken unchanged.
int16_t convertDisplayComment(QString& text);
