// The account finders of the account fields.
#include "framework/finance/ProcurarConta.h"

#include "framework/core/Dialogs.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Literal.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Nutildb.h"
#include "framework/finance/FprMensagens.h"

#include <QRegularExpression>

#include <limits>

namespace
{
// The accounts an office sees: the default plan's and its own specific plan's.
const char *const kDoEscritorio = "(coalesce(C.EHPLANOESPEC, '0') <> '1' or C.CODIGOESCRITORIO = ?)";
} // namespace

// The registration is looked up both as bare digits and with its punctuation, so a person stored
// in either form is found. Accounts are limited to those the office sees, which is why `escrit` is
// the last bound value.
int nFprConta::VerificarContaCtbInscrFederal(const QString &texto, int escrit, TnDMConexao *con)
{
    const QString t = texto.trimmed();
    static const QRegularExpression forma(L("^[0-9./-]+$"));
    // Any letter or inner blank ends the search here, so a description that merely contains digits
    // is not taken for a registration.
    if (!forma.match(t).hasMatch())
        return 0;
    const QString digitos = Nutil::LimparStrToInteger(t);
    // The number of digits decides between the two kinds: "111.444.777-35" leaves 11 digits and is
    // formatted as a CPF, while 14 digits make a CNPJ.
    if (digitos.size() != 11 && digitos.size() != 14)
        return 0;
    const QString formatado = digitos.size() == 14 ? Nutil::FormatarCNPJ(digitos) : Nutil::FormatarCPF(digitos);
    const Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select C.CODIGOCONTA from FPRCONTA C join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = C.CODIGOPESSOACONTA "
          "where (P.INSCFEDERAL = ? or P.INSCFEDERAL = ?) and %1 order by C.TIPOCONTA desc, C.CODIGOCONTA")
            .arg(L(kDoEscritorio)),
        {digitos, formatado, escrit}, con);
    r->First();
    // When the person has several accounts the first row wins: the highest TIPOCONTA, then the
    // lowest code.
    return r->Eof() ? 0 : r->Fields(0)->AsInteger();
}

int nFprConta::ProcurarConta(int escrit, const QString &texto, TnDMConexao *con)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    Nutildb::TnSQLResult r = Nutildb::AbrirSQL(
        L("select C.CODIGOCONTA from FPRCONTA C where C.CLASSIFCONTA = ? and %1").arg(L(kDoEscritorio)), {t, escrit},
        con);
    r->First();
    // An exact classification ends the search at once, even if some descriptions also start with
    // the same text.
    if (!r->Eof())
        return r->Fields(0)->AsInteger();
    // Compared here, not in SQL: letter case folds for accented letters too, and nothing typed is a pattern.
    r = Nutildb::AbrirSQL(L("select C.CODIGOCONTA, C.CLASSIFCONTA, C.DESCRCONTA from FPRCONTA C where %1 order by "
                            "C.CLASSIFCONTA")
                              .arg(L(kDoEscritorio)),
                          {escrit}, con);
    // The two lists are filled in step, so the index chosen in `nomes` is also the index in
    // `codigos`.
    QList<int> codigos;
    QStringList nomes;
    for (r->First(); !r->Eof(); r->Next()) {
        const QString descricao = r->Fields(2)->AsString().trimmed();
        if (!descricao.startsWith(t, Qt::CaseInsensitive))
            continue;
        codigos << r->Fields(0)->AsInteger();
        nomes << L("%1 - %2").arg(r->Fields(1)->AsString().trimmed(), descricao);
    }
    // `value(0, 0)` gives the only code found, or 0 for an empty list, so no dialog opens unless
    // there is a real choice.
    if (codigos.size() <= 1)
        return codigos.value(0, 0);
    int escolhido = 0;
    if (!Ndialogs::nInputQueryListBox(L("Selecione a conta"), nomes, escolhido) || escolhido < 0 ||
        escolhido >= codigos.size())
        return 0;
    return codigos[escolhido];
}

int nFprConta::ContaDigitada(const QString &texto, int escrit, TnDMConexao *con)
{
    const QString t = texto.trimmed();
    bool inteiro = false;
    const qint64 numero = t.toLongLong(&inteiro);
    // "000" also parses to zero and clears the field. The `inteiro` test is needed because a
    // failed conversion leaves 0 in `numero` too.
    if (t.isEmpty() || (inteiro && numero == 0))
        return 0;
    // This has to come before the whole-number test: a CPF typed as 00012345678 would otherwise be
    // read as account code 12345678.
    if (const int conta = VerificarContaCtbInscrFederal(t, escrit, con))
        return conta;
    // The number is returned without a query here. A one-level classification such as "3" is
    // therefore read as code 3, while "1.1" or a number beyond the int range goes on to
    // ProcurarConta.
    if (inteiro && numero > 0 && numero <= std::numeric_limits<int>::max())
        return int(numero);
    const int conta = ProcurarConta(escrit, t, con);
    // A cancelled choice also comes back as 0, so it raises the same error as a text that matches
    // nothing.
    if (conta == 0)
        throw EnField(L("CODIGOCONTA"), TFprMensagens::ContaNaoLocalizada());
    return conta;
}
