// Helpers of the suite's stand-in registers: second names for a class, the menu place and the shared rights.
#pragma once

#include "framework/core/Action.h"
#include "framework/core/Registry.h"

#include <QString>

// The menu level of the stand-in registers on the finance program (host 7).
inline QString nSuiteCategoria(const QString &sub)
{
    return QStringLiteral("01 Cadastros\\") + sub;
}
inline constexpr int kSuiteHost = 7;

// Shared rights checked by the registers themselves (besides the right to open each one).
inline QString dirSuiteExcluirPessoa()
{
    return QStringLiteral("dirSuiteExcluirPessoa");
}
inline QString dirSuiteAlterarInscrFederal()
{
    return QStringLiteral("dirSuiteAlterarInscrFederal");
}
inline QString dirSuiteAlterarOpcaoSistema()
{
    return QStringLiteral("dirSuiteAlterarOpcaoSistema");
}
// True when the connected user holds the right in full.
bool nSuiteTemDireito(const QString &right);

// A second name under which T is created (the other modules use both spellings).
// Its actions carry the first name's right and get no menu entry, so the menu
// shows the class once and both names are under the same right.
template <class T> class TnAliasRegistrar
{
  public:
    explicit TnAliasRegistrar(const QString &alias) : FName(alias)
    {
        TnClassInfo info = nMakeClassInfo<T>(alias);
        if (info.gerarPrincAction)
            info.gerarPrincAction = [alias](TnActionList &list, int host) {
                const int before = list.Count();
                T::GerarPrincAction(list, host);
                for (int i = before; i < list.Count(); ++i) {
                    list.At(i)->SetNomeClasse(alias);
                    list.At(i)->SetCriarMenu(false);
                }
            };
        nRegisterClass(info);
    }
    ~TnAliasRegistrar() { KalvoDetail::UnRegisterClassOfType(FName, typeid(T)); }
    TnAliasRegistrar(const TnAliasRegistrar &) = delete;
    TnAliasRegistrar &operator=(const TnAliasRegistrar &) = delete;

  private:
    QString FName;
};

// After KALVO_REGISTER_CLASS(TClassName) in the same unit: KALVO_REGISTER_ALIAS(TClassName, "OtherName");
#define KALVO_REGISTER_ALIAS(TClassName, alias)                                                                        \
    static const TnAliasRegistrar<TClassName> KALVO_REGISTER_CONCAT(kalvoAlias_, __LINE__)(QStringLiteral(alias))
