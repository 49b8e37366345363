// Reference data shipped with the program, loaded by the conversion, and the register checks built on it.
#include "framework/suite/SuiteDados.h"

#include "framework/core/Exceptions.h"
#include "framework/core/Nutil.h"
#include "framework/data/ClientDataSet.h"
#include "framework/data/Connection.h"
#include "framework/data/Conversion.h"
#include "framework/data/Nutildb.h"
#include "framework/data/SQLDataSet.h"

#include <QFile>
#include <QSet>
#include <QTextStream>

namespace nSuiteDados
{

namespace
{

// The ":/" prefix makes this a Qt resource, read from the program itself and not from disk. Each
// data line holds five tab-separated columns: state code, state abbreviation, state name,
// municipality code, municipality name.
const QString kArquivoMunicipios = QStringLiteral(":/kalvo/suite/municipios-ibge.tsv");
constexpr int kCodigoPaisBrasil = 1058; // the country code of the central bank's table

// Parses the whole list or throws: one bad line discards everything read so far, so callers never
// get a partial list.
QList<TnMunicipioIBGE> lerMunicipios()
{
    QFile f(kArquivoMunicipios);
    if (!f.open(QIODevice::ReadOnly))
        throw EnException(QStringLiteral("A lista de municípios do programa não foi encontrada."));
    QList<TnMunicipioIBGE> list;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    int linha = 0;
    while (!in.atEnd()) {
        const QString s = in.readLine();
        ++linha;
        // Blank and "#" lines are skipped after the count went up, so the number in the error
        // message is the real line number in the file.
        if (s.isEmpty() || s.startsWith(u'#'))
            continue;
        const QStringList c = s.split(u'\t');
        bool ok1 = false, ok2 = false;
        TnMunicipioIBGE m;
        // With any other column count ok1 and ok2 stay false, and the check below rejects the
        // line.
        if (c.size() == 5) {
            m.codigoUF = c[0].toInt(&ok1);
            m.siglaUF = c[1].trimmed();
            m.nomeUF = c[2].trimmed();
            m.codigoIBGE = c[3].toInt(&ok2);
            m.nome = c[4].trimmed();
        }
        // The first two of the seven digits must repeat the state code: 3550308 / 100000 = 35, so
        // that line needs 35 in its first column.
        if (!ok1 || !ok2 || m.codigoIBGE / 100000 != m.codigoUF || m.siglaUF.size() != 2 || m.nome.isEmpty())
            throw EnException(QStringLiteral("Linha %1 da lista de municípios inválida.").arg(linha));
        list.append(m);
    }
    return list;
}

// Turns each row into one text key, its columns trimmed, uppercased and joined by "|", as in
// "SP|5030". Whoever looks a key up in the set must spell it the same way.
QSet<QString> lerChaves(TnDMConexao &con, const QString &select)
{
    QSet<QString> r;
    Nutildb::TnSQLResult ds = Nutildb::AbrirSQL(select, {}, &con);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        QStringList k;
        for (int i = 0; i < ds->FieldCount(); ++i)
            k << ds->Fields(i)->AsString().trimmed().toUpper();
        r.insert(k.join(u'|'));
    }
    return r;
}

// Multi-row inserts, a bounded number of rows per statement.
int inserir(TnDMConexao &con, const QString &table, const QStringList &cols, const QList<QVariantList> &rows)
{
    constexpr int porComando = 200;
    // The placeholder group of one row, "(?,?,?)" for three columns; it is repeated below once per
    // row of the batch.
    const QString um = QStringLiteral("(") + QStringList(cols.size(), QStringLiteral("?")).join(u',') + u')';
    for (qsizetype from = 0; from < rows.size(); from += porComando) {
        // The last batch takes what is left: 450 rows go out as 200, 200 and 50. With no rows the
        // loop never runs and the result is 0, so callers need not test for an empty list.
        const qsizetype n = std::min<qsizetype>(porComando, rows.size() - from);
        QVariantList values;
        // The rows are flattened into one list that fills the placeholders from left to right, so
        // each row must hold its values in the order of cols and in the same number.
        for (qsizetype i = from; i < from + n; ++i)
            values += rows[i];
        Nutildb::ExecutarSQLDireto(QStringLiteral("insert into ") + table + QStringLiteral(" (") +
                                       cols.join(QStringLiteral(", ")) + QStringLiteral(") values ") +
                                       QStringList(n, um).join(QStringLiteral(", ")),
                                   values, &con);
    }
    return int(rows.size());
}

// Constructed during static initialisation; the lambda only wraps the call, so no data is touched
// until it is invoked with a connection.
const TnCargaDadosDeclarer gCarga(QStringLiteral("SUITE"), 1, [](TnDMConexao &con) { CarregarDadosReferencia(con); });

} // namespace

const QList<TnMunicipioIBGE> &MunicipiosIBGE()
{
    // Read on the first call and shared afterwards. If the reading throws, the static stays
    // uninitialised and the next call tries again.
    static const QList<TnMunicipioIBGE> list = lerMunicipios();
    return list;
}

const QList<TnBancoPadrao> &BancosPadrao()
{
    // Codes are plain integers without leading zeros, which is how the loader compares them. Names
    // have to fit the 60 characters of NOMEBANCO.
    static const QList<TnBancoPadrao> list = {
        {1, QStringLiteral("Banco do Brasil S.A.")},
        {4, QStringLiteral("Banco do Nordeste do Brasil S.A.")},
        {27, QStringLiteral("Banco do Estado de Santa Catarina S.A. - BESC")},
        {33, QStringLiteral("Banco Santander (Brasil) S.A.")},
        {41, QStringLiteral("Banco do Estado do Rio Grande do Sul S.A. - Banrisul")},
        {84, QStringLiteral("Uniprime Norte do Paraná")},
        {85, QStringLiteral("Cooperativa Central Ailos (CECRED)")},
        {91, QStringLiteral("Unicred Central do Rio Grande do Sul")},
        {104, QStringLiteral("Caixa Econômica Federal")},
        {136, QStringLiteral("Unicred do Brasil")},
        {237, QStringLiteral("Banco Bradesco S.A.")},
        {275, QStringLiteral("Banco Real S.A.")},
        {341, QStringLiteral("Itaú Unibanco S.A.")},
        {356, QStringLiteral("Banco Real S.A. (ABN AMRO)")},
        {389, QStringLiteral("Banco Mercantil do Brasil S.A.")},
        {399, QStringLiteral("HSBC Bank Brasil S.A.")},
        {409, QStringLiteral("Unibanco - União de Bancos Brasileiros S.A.")},
        {422, QStringLiteral("Banco Safra S.A.")},
        {748, QStringLiteral("Banco Cooperativo Sicredi S.A.")},
        {756, QStringLiteral("Banco Cooperativo do Brasil S.A. - Sicoob")},
    };
    return list;
}

int CodigoMunicDoIBGE(int codigoIBGE)
{
    // For 3550308, dividing by 10 drops the check digit (355030) and the remainder by 10000 drops
    // the state, leaving 5030. The result is at most 9999 and so fits the SmallInt column
    // CODIGOMUNIC.
    return (codigoIBGE / 10) % 10000;
}

// Each block compares the shipped rows with the keys already stored and inserts the difference, so
// a repeated run adds nothing. Countries go before states and states before municipalities,
// because the later rows name the earlier ones.
int CarregarDadosReferencia(TnDMConexao &con)
{
    // Fetched before the first insert, so an unreadable list throws while nothing has been written
    // yet.
    const QList<TnMunicipioIBGE> &municipios = MunicipiosIBGE();
    int added = 0;

    if (!Nutildb::AbrirSQL(QStringLiteral("select CODIGOPAIS from PAIS where CODIGOPAIS = ?"), {kCodigoPaisBrasil},
                           &con)
             ->RecordCount())
        added += inserir(con, QStringLiteral("PAIS"), {QStringLiteral("CODIGOPAIS"), QStringLiteral("NOMEPAIS")},
                         {{kCodigoPaisBrasil, QStringLiteral("Brasil")}});

    const QSet<QString> estados = lerChaves(con, QStringLiteral("select SIGLAESTADO from ESTADO"));
    QList<QVariantList> novosEstados;
    // The list has a line per municipality, so a state comes up many times; this set lets only its
    // first line produce a row.
    QSet<QString> vistos;
    for (const TnMunicipioIBGE &m : municipios) {
        if (estados.contains(m.siglaUF) || vistos.contains(m.siglaUF))
            continue;
        vistos.insert(m.siglaUF);
        novosEstados.append({m.siglaUF, m.nomeUF, m.codigoUF, 1, kCodigoPaisBrasil});
    }
    added += inserir(con, QStringLiteral("ESTADO"),
                     {QStringLiteral("SIGLAESTADO"), QStringLiteral("NOMEESTADO"), QStringLiteral("CODIGOIBGE"),
                      QStringLiteral("ESTADOBRASIL"), QStringLiteral("CODIGOPAIS")},
                     novosEstados);

    // A row the users entered under the same state and number, or the same
    // single code, keeps its place: the shipped one is skipped.
    const QSet<QString> porChave = lerChaves(con, QStringLiteral("select SIGLAESTADO, CODIGOMUNIC from MUNICIPIO"));
    // Kept apart from porChave because a stored row may collide on the single code alone, or on
    // state and number alone.
    const QSet<QString> porCodigo = lerChaves(con, QStringLiteral("select CODIGOMUNICIPIO from MUNICIPIO"));
    QList<QVariantList> novos;
    for (const TnMunicipioIBGE &m : municipios) {
        const int munic = CodigoMunicDoIBGE(m.codigoIBGE);
        // The key must match the form lerChaves builds; siglaUF is used as listed, so the list has
        // to carry it in capitals.
        if (porChave.contains(m.siglaUF + u'|' + QString::number(munic)) ||
            porCodigo.contains(QString::number(m.codigoIBGE)))
            continue;
        // The full IBGE code fills three columns: CODIGOMUNICIPIO, CODIGORAIS and CODIGOFEDERAL.
        novos.append({m.siglaUF, munic, m.codigoIBGE, m.nome, m.codigoIBGE, m.codigoIBGE});
    }
    added += inserir(con, QStringLiteral("MUNICIPIO"),
                     {QStringLiteral("SIGLAESTADO"), QStringLiteral("CODIGOMUNIC"), QStringLiteral("CODIGOMUNICIPIO"),
                      QStringLiteral("NOMEMUNIC"), QStringLiteral("CODIGORAIS"), QStringLiteral("CODIGOFEDERAL")},
                     novos);

    const QSet<QString> bancos = lerChaves(con, QStringLiteral("select CODIGOBANCO from BANCO"));
    QList<QVariantList> novosBancos;
    // Only the code decides: a bank stored under another name keeps that name.
    for (const TnBancoPadrao &b : BancosPadrao())
        if (!bancos.contains(QString::number(b.codigo)))
            novosBancos.append({b.codigo, b.nome});
    added += inserir(con, QStringLiteral("BANCO"), {QStringLiteral("CODIGOBANCO"), QStringLiteral("NOMEBANCO")},
                     novosBancos);
    return added;
}

void ValidarSiglaEstado(const QString &field, const QString &sigla)
{
    // An empty state passes; a register that requires one must check that itself.
    if (sigla.isEmpty())
        return;
    if (!nDMSQLDataSet::PegarTemRegistro(QStringLiteral("ESTADO"), QStringLiteral("SIGLAESTADO = ?"),
                                         {sigla.toUpper()}))
        throw EnField(field, QStringLiteral("Estado \"%1\" não cadastrado.").arg(sigla));
}

void ValidarMunicipio(const QString &field, int codigoMunicipio, const QString &sigla)
{
    // One lookup answers both questions: a null state is taken as an unknown municipality, and a
    // value is compared with sigla regardless of case.
    const QVariant uf = nDMSQLDataSet::PegarValorCampo(QStringLiteral("MUNICIPIO"), QStringLiteral("SIGLAESTADO"),
                                                       QStringLiteral("CODIGOMUNICIPIO = ?"), {codigoMunicipio});
    if (uf.isNull())
        throw EnField(field, QStringLiteral("Município %1 não cadastrado.").arg(codigoMunicipio));
    if (!sigla.isEmpty() && uf.toString().compare(sigla, Qt::CaseInsensitive) != 0)
        throw EnField(field,
                      QStringLiteral("O município %1 não pertence ao estado \"%2\".").arg(codigoMunicipio).arg(sigla));
}

void ValidarInscricao(const QString &field, int tipo, const QString &inscricao)
{
    if (inscricao.trimmed().isEmpty())
        return;
    if (tipo == 1 && !Nutil::ValidarCPF(inscricao))
        throw EnField(field, QStringLiteral("CPF inválido!"));
    if (tipo == 2 && !Nutil::ValidarCNPJ(inscricao))
        throw EnField(field, QStringLiteral("CNPJ inválido!"));
    // Any other tipo, such as 0, does not skip the check but goes to the general federal
    // registration test.
    if (tipo != 1 && tipo != 2 && !Nutil::ValidarInscrFederal(inscricao))
        throw EnField(field, QStringLiteral("Inscrição federal inválida!"));
}

} // namespace nSuiteDados
