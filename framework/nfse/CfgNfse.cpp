// Reading an office's NFS-e configuration.
#include "framework/nfse/CfgNfse.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Mensagens.h"
#include "framework/data/ChaveInstalacao.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"

#include <QRegularExpression>

namespace
{
// A null column becomes an empty text before it is deciphered, so an absent password takes the
// same path as an empty one.
QString Decifrar(const QVariant &v, TnDMConexao *con)
{
    return nChaveInstalacao::Decifrar(nValor::IsNull(v) ? QString() : nValor::AsString(v), con, true);
}
} // namespace

// The text is parsed again on each call and nothing is cached, so a change to Configuracoes is
// seen by the next lookup. ExtrairURLDaCfgNfse and Segredos both read through here and so share
// one set of parsing rules.
QList<QPair<QString, QString>> TCfgNfse::Valores() const
{
    QList<QPair<QString, QString>> out;
    static const QRegularExpression quebra(QStringLiteral("\r\n|\n|\r"));
    for (const QString &linha : Configuracoes.split(quebra, Qt::SkipEmptyParts)) {
        // The first "=" splits the line, so a value may itself contain "=": "Chave=a=b" gives
        // ("Chave", "a=b"). A line without "=" (-1) or starting with it (0) is skipped without an
        // error.
        const int i = linha.indexOf(u'=');
        if (i <= 0)
            continue;
        out.append({linha.left(i).trimmed(), linha.mid(i + 1).trimmed()});
    }
    return out;
}

QString TCfgNfse::ExtrairURLDaCfgNfse(const QString &chave, bool obrigatorio) const
{
    QString valor;
    for (const auto &kv : Valores())
        if (kv.first.compare(chave.trimmed(), Qt::CaseInsensitive) == 0) {
            // The first matching line wins, even when its value is empty: with "URL=" followed by
            // "url=x" the answer is empty, and with obrigatorio it throws.
            valor = kv.second;
            break;
        }
    if (obrigatorio && valor.isEmpty())
        throw EnException(QStringLiteral("A chave \"%1\" não foi informada na configuração de sistema NFSe \"%2\" "
                                         "(código %3). Informe-a em Cadastros > NFSe > Configuração de Sistema NFSe.")
                              .arg(chave, Descricao)
                              .arg(Codigo));
    return valor;
}

bool ChaveEhSegredo(const QString &chave)
{
    // The pattern matches anywhere inside the name, so "URLToken" counts as a secret. Only "pass"
    // is tied to the start or end: "WebPass" matches, "Compasso" does not. A wider match costs
    // only readability in the logs, while a missed name leaves its value unmasked there.
    static const QRegularExpression re(
        QStringLiteral("senha|password|pass$|^pass|token|secret|segredo|login|usuario|user|chave|key|certificado|hash"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(chave).hasMatch();
}

QStringList TCfgNfse::Segredos() const
{
    QStringList out;
    for (const QString &s : {Senha, CertSenha})
        if (!s.isEmpty())
            out << s;
    // Goes over every pair instead of looking keys up by name, so a repeated key that
    // ExtrairURLDaCfgNfse never reaches still has its value masked.
    for (const auto &kv : Valores())
        if (ChaveEhSegredo(kv.first) && !kv.second.isEmpty())
            out << kv.second;
    return out;
}

std::unique_ptr<TCfgNfse> PegarCfgNfse(int codigoCfgNfse, TnDMConexao *con)
{
    // The order of this column list fixes the indexes read below (0 is the code itself), so a new
    // column belongs at the end. Column and field names do not line up: CERTCONTEUDO fills
    // CertNomeArquivo and FOTOGRANDE fills CertConteudo.
    const QVariant v = nDMSQLDataSet::PegarValorCampo(
        QStringLiteral("CFGNFSE"),
        QStringLiteral(
            "CODIGOCFGNFSE, DESCRICAO, TIPOAMBIENTE, SENHA, CONFIGURACOES, CERTCONTEUDO, CERTSENHA, FOTOGRANDE"),
        QStringLiteral("CODIGOCFGNFSE = ?"), {codigoCfgNfse}, con);
    if (nValor::IsNull(v))
        throw EnException(QStringLiteral("Configuração de sistema NFSe %1 não encontrada.").arg(codigoCfgNfse));
    const QVariantList l = v.toList();
    auto cfg = std::make_unique<TCfgNfse>();
    cfg->Codigo = codigoCfgNfse;
    cfg->Descricao = nValor::AsString(l.value(1));
    // A null environment counts as "1", production.
    cfg->TipoAmbiente = nValor::IsNull(l.value(2)) ? QStringLiteral("1") : nValor::AsString(l.value(2)).trimmed();
    cfg->Senha = Decifrar(l.value(3), con);
    cfg->Configuracoes = nValor::AsString(l.value(4));
    cfg->CertNomeArquivo = nValor::AsString(l.value(5));
    cfg->CertSenha = Decifrar(l.value(6), con);
    cfg->CertConteudo = l.value(7).toByteArray();
    return cfg;
}

std::unique_ptr<TCfgNfse> PegarCfgNfsePorEscrit(int codigoEscrit, TnDMConexao *con)
{
    const QVariant v = nDMSQLDataSet::PegarValorCampo(QStringLiteral("CFGESCRITORIO"), QStringLiteral("CODIGOCFGNFSE"),
                                                      QStringLiteral("CODIGOESCRIT = ?"), {codigoEscrit}, con);
    // Checked before the conversion to an integer, so an office without a configuration gets its
    // own message and not the one about a missing configuration row.
    if (nValor::IsNull(v))
        throw EnException(nMensagens::KalvoSEscritorioSemCfgNfse(codigoEscrit));
    return PegarCfgNfse(nValor::AsInteger(v, QStringLiteral("CODIGOCFGNFSE")), con);
}

QString ExtrairURLDaCfgNfse(const TCfgNfse &cfg, const QString &chave, bool obrigatorio)
{
    return cfg.ExtrairURLDaCfgNfse(chave, obrigatorio);
}

QString VarNfse(const QString &chave, int codigoEscrit, bool obrigatorio)
{
    // Each call reads the office and its configuration again through the default connection. Code
    // that needs several keys can hold one PegarCfgNfsePorEscrit result and query that.
    return PegarCfgNfsePorEscrit(codigoEscrit)->ExtrairURLDaCfgNfse(chave, obrigatorio);
}

TnLoginSenhaNfse PegarLoginSenhaSistemaNfseEscrit(int codigoEscrit)
{
    const auto cfg = PegarCfgNfsePorEscrit(codigoEscrit);
    // The two halves come from different places: the login from the key=value text, empty when the
    // key is absent, and the password from the SENHA column.
    return {cfg->ExtrairURLDaCfgNfse(QStringLiteral("Login")), cfg->Senha};
}
