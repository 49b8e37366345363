// Default addresses of finance persons and phone texts.
#include "framework/suite/PessoaEndereco.h"

#include "framework/core/Exceptions.h"
#include "framework/data/Connection.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"

namespace
{
QString Q(const char *s)
{
    return QString::fromUtf8(s);
}
QString Digitos(const QString &texto)
{
    QString d;
    for (QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}
QVariant Texto(const QString &s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}
} // namespace

TnPessoaEndereco::TnPessoaEndereco(int codigoPessoaFin, TnDMConexao *con)
    : FCodigoPessoaFin(codigoPessoaFin), FCon(con ? con : &nDMConexao())
{
}

// The code of the register row named `valor` (letter case ignored), created when there is none. Empty: 0.
int TnPessoaEndereco::Registro(const QString &tabela, const QString &chave, const QString &nome, const QString &valor,
                               const QString &extra, const QVariant &valorExtra)
{
    const QString v = valor.trimmed();
    if (v.isEmpty())
        return 0;
    QString cond = Q("upper(%1) = upper(?)").arg(nome);
    QVariantList params = {v};
    if (!extra.isEmpty()) {
        cond += valorExtra.isNull() ? Q(" and %1 is null").arg(extra) : Q(" and %1 = ?").arg(extra);
        if (!valorExtra.isNull())
            params << valorExtra;
    }
    const QVariant achado = nDMSQLDataSet::PegarValorCampo(tabela, Q("min(%1)").arg(chave), cond, params, FCon);
    if (!achado.isNull())
        return achado.toInt();
    const QString insert = extra.isEmpty()
                               ? Q("insert into %1 (%2, %3) values (?, ?)").arg(tabela, chave, nome)
                               : Q("insert into %1 (%2, %3, %4) values (?, ?, ?)").arg(tabela, chave, nome, extra);
    return int(nDMSQLDataSet::nProximoCodigoSeguro(
        tabela, chave, QString(), {},
        [&](qint64 codigo) {
            QVariantList p = {codigo, v};
            if (!extra.isEmpty())
                p << valorExtra;
            Nutildb::ExecutarSQLDireto(insert, p, FCon);
        },
        {}, FCon));
}

void TnPessoaEndereco::AtualizarOuInserirEndereco()
{
    TnTransacao t(*FCon);
    const int tipo = Registro(Q("TIPOLOGRADORO"), Q("CODIGOTIPOLOGRADORO"), Q("DSTIPOLOGRADORO"), TipoLogradouro);
    const int logradouro = Registro(Q("LOGRADORO"), Q("CODIGOLOGRADORO"), Q("NOMELOGRADORO"), Logradouro,
                                    Q("CODIGOTIPOLOGRADORO"), tipo ? QVariant(tipo) : QVariant());
    const int bairro = Registro(Q("BAIRRO"), Q("CODIGOBAIRRO"), Q("NOMEBAIRRO"), Bairro);
    const QVariant municipio =
        CodigoMunic == 0 ? QVariant()
                         : nDMSQLDataSet::PegarValorCampo(Q("MUNICIPIO"), Q("CODIGOMUNICIPIO"),
                                                          Q("SIGLAESTADO = ? and CODIGOMUNIC = ?"),
                                                          {SiglaEstado.trimmed().toUpper(), CodigoMunic}, FCon);
    const QVariantList valores = {logradouro ? QVariant(logradouro) : QVariant(),
                                  bairro ? QVariant(bairro) : QVariant(),
                                  municipio,
                                  Texto(SiglaEstado.toUpper()),
                                  Texto(Cep),
                                  Texto(Complemento)};
    const QVariant atual =
        nDMSQLDataSet::PegarValorCampo(Q("PESSOAENDERECO"), Q("min(CODIGOENDERECO)"),
                                       Q("CODIGOPESSOAFIN = ? and PADRAO = 1"), {FCodigoPessoaFin}, FCon);
    const bool proprio =
        !atual.isNull() && nDMSQLDataSet::PegarQtdRegistro(Q("PESSOAENDERECO"), QString(),
                                                           Q("CODIGOENDERECO = ? and CODIGOPESSOAFIN <> ?"),
                                                           {atual, FCodigoPessoaFin}, FCon) == 0;
    if (proprio) {
        Nutildb::ExecutarSQLDireto(Q("update ENDERECO set CODIGOLOGRADORO = ?, CODIGOBAIRRO = ?, CODIGOMUNICIPIO = ?, "
                                     "SIGLAESTADO = ?, CEP = ?, COMPLEMENTO = ? where CODIGOENDERECO = ?"),
                                   valores + QVariantList{atual}, FCon);
        Nutildb::ExecutarSQLDireto(
            Q("update PESSOAENDERECO set NRENDERECO = ? where CODIGOPESSOAFIN = ? and CODIGOENDERECO = ?"),
            {Numero, FCodigoPessoaFin, atual}, FCon);
    } else {
        if (!atual.isNull())
            Nutildb::ExecutarSQLDireto(Q("update PESSOAENDERECO set PADRAO = 0 where CODIGOPESSOAFIN = ?"),
                                       {FCodigoPessoaFin}, FCon);
        const qint64 endereco = nDMSQLDataSet::nProximoCodigoSeguro(
            Q("ENDERECO"), Q("CODIGOENDERECO"), QString(), {},
            [&](qint64 codigo) {
                Nutildb::ExecutarSQLDireto(Q("insert into ENDERECO (CODIGOENDERECO, CODIGOLOGRADORO, CODIGOBAIRRO, "
                                             "CODIGOMUNICIPIO, SIGLAESTADO, CEP, COMPLEMENTO) "
                                             "values (?, ?, ?, ?, ?, ?, ?)"),
                                           QVariantList{codigo} + valores, FCon);
            },
            {}, FCon);
        Nutildb::ExecutarSQLDireto(
            Q("insert into PESSOAENDERECO (CODIGOPESSOAFIN, CODIGOENDERECO, PADRAO, NRENDERECO) values (?, ?, 1, ?)"),
            {FCodigoPessoaFin, endereco, Numero}, FCon);
    }
    t.Commit();
}

namespace nFone
{

QString FormatarDDD(const QString &ddd)
{
    QString d = Digitos(ddd);
    if (d.size() == 3 && d.startsWith(u'0'))
        d.remove(0, 1);
    return d.isEmpty() ? QString() : u'(' + d + u')';
}

QString FormatarTelefone(const QString &numero)
{
    const QString d = Digitos(numero);
    switch (d.size()) {
    case 8:
    case 9:
        return d.left(d.size() - 4) + u'-' + d.right(4);
    case 10:
    case 11:
        return FormatarDDD(d.left(2)) + u' ' + FormatarTelefone(d.mid(2));
    default:
        return d;
    }
}

} // namespace nFone
