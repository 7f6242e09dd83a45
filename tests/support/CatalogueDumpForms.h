#pragma once

#include <QList>

// The value form of each field of the catalogue dump's blocks (1 to 6), in query order: what the
// tests of the dump expect back of each field.
namespace CatalogueDumpForms {

enum class Form { Plain, Text, Number };

inline QList<Form> ofBlock(int block) {
    using F = Form;
    switch (block) {
    case 1:
    case 4:
        return {F::Plain, F::Text};
    case 2:
        return {F::Plain, F::Plain, F::Text, F::Number, F::Number, F::Plain};
    case 3:
        return {F::Plain, F::Plain, F::Text, F::Number, F::Number, F::Text, F::Number, F::Number, F::Number, F::Text};
    case 5:
        return {F::Plain, F::Text, F::Text, F::Text};
    default:
        return {F::Plain, F::Number, F::Number};
    }
}

} // namespace CatalogueDumpForms
