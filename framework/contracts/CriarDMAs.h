// Creating a class of another module by name and reaching it through the interface it implements.
#pragma once

#include "framework/core/Registry.h"

// The open instance of the class (CriarDM) as the interface I. The answer is a
// handle from the registry: give it back with DestruirDM. Throws EnException
// when the class is unknown or abstract ("A classe X não está registrada.") or
// does not implement I ("A classe X não implementa I."); nothing is left open then.
template <class I>
I *CriarDMAs(const QString &className, TnAction *action = nullptr, const QString &instanceName = QString())
{
    TnComponent *obj = CriarDM(className, action, instanceName);
    if (!obj)
        KalvoDetail::ErroClasseDesconhecida(className);
    I *i = dynamic_cast<I *>(obj);
    if (!i) {
        DestruirDM(obj);
        KalvoDetail::ErroClasseNaoImplementa(className, typeid(I));
    }
    return i;
}

// True when the class is registered and can be created (a module that is not installed answers false).
bool nClasseDisponivel(const QString &className);
