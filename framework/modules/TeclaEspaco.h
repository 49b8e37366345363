// Space on a grid whose rows are ticked: the key a clerk reaches for first does what Enter does there.
#pragma once

#include <Qt>
#include <functional>
#include <utility>

// For a grid's key handler (TnpqGradeDef::OnTecla): Space alone (the keypad's too) runs `alternar` on the current
// row, ticking it or taking its tick away; Space with a modifier stays the grid's own (Ctrl+Space selects rows).
inline std::function<bool(int linha, int tecla, int modificadores)>
nEspacoAlternaLinha(std::function<void(int)> alternar)
{
    return [alternar = std::move(alternar)](int linha, int tecla, int modificadores) {
        if (tecla != Qt::Key_Space || (modificadores & ~Qt::KeypadModifier) != 0)
            return false;
        alternar(linha);
        return true;
    };
}
