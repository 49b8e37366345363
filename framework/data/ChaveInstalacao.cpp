// The database's record of the key that protects its enciphered values.
#include "framework/data/ChaveInstalacao.h"

#include "framework/core/Crypto.h"
#include "framework/core/Exceptions.h"
#include "framework/data/Fields.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"

namespace
{

// Ties a database to the encryption key of one installation through the key impression stored in
// this table. ConferirParaGravar records the impression when there is none and otherwise compares
// it, ConferirParaLer just compares, and both report a mismatch through OutraChave. Decifrar runs
// that check only after deciphering has failed.
TnTableDeclarer gChaveCripto([] {
    return TnTableDef(QStringLiteral("CHAVECRIPTO"))
        .String(QStringLiteral("IMPRESSAO"), 32, true)
        .Key({QStringLiteral("IMPRESSAO")});
});

[[noreturn]] void OutraChave(const QString &doBanco, const QString &local)
{
    const QString desta = local.isEmpty() ? QStringLiteral("esta instalação não tem chave")
                                          : QStringLiteral("a desta instalação é %1").arg(local);
    throw EnException(QStringLiteral("Esta base de dados guarda senhas protegidas pela chave de criptografia de outra "
                                     "instalação (impressão %1; %2). Copie a chave da instalação que criou a base para "
                                     "%3 e abra o programa de novo.")
                          .arg(doBanco, desta, nCrypto::OrientacaoChave()));
}

} // namespace

namespace nChaveInstalacao
{

QString ImpressaoDoBanco(TnDMConexao *con)
{
    const QVariant v = nDMSQLDataSet::PegarValorCampo(QStringLiteral("CHAVECRIPTO"), QStringLiteral("IMPRESSAO"),
                                                      QStringLiteral("1 = 1"), {}, con);
    return nValor::IsNull(v) ? QString() : nValor::AsString(v).trimmed();
}

void ConferirParaGravar(TnDMConexao *con)
{
    const QString doBanco = ImpressaoDoBanco(con);
    if (doBanco.isEmpty()) {
        // The key has to exist before its impression can be stored in the insert below.
        nCrypto::GarantirChave();
        Nutildb::ExecutarSQLDireto(QStringLiteral("insert into CHAVECRIPTO (IMPRESSAO) values (?)"),
                                   {nCrypto::ImpressaoChave()}, con);
        return;
    }
    // Without a local key this stays empty and so differs from the stored impression: the mismatch
    // is reported and no new key is created.
    const QString local = nCrypto::TemChave() ? nCrypto::ImpressaoChave() : QString();
    if (local != doBanco)
        OutraChave(doBanco, local);
}

void ConferirParaLer(TnDMConexao *con)
{
    const QString doBanco = ImpressaoDoBanco(con);
    if (doBanco.isEmpty())
        return;
    const QString local = nCrypto::TemChave() ? nCrypto::ImpressaoChave() : QString();
    if (local != doBanco)
        OutraChave(doBanco, local);
}

QString Decifrar(const QString &valor, TnDMConexao *con, bool aceitarTextoClaro)
{
    if (aceitarTextoClaro && !nCrypto::EstaCriptografado(valor))
        return valor;
    try {
        return nCrypto::Descriptografar(valor);
    } catch (const EnException &) {
        // Throws the fuller explanation when the keys differ. When it returns, the bare throw
        // passes on the original deciphering error.
        ConferirParaLer(con);
        throw;
    }
}

} // namespace nChaveInstalacao
