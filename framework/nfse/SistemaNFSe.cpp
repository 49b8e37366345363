// The office's NFS-e system number.
#include "framework/nfse/SistemaNFSe.h"

#include "framework/core/TextoBusca.h"
#include "framework/data/Fields.h"
#include "framework/data/SQLDataSet.h"
#include "framework/data/Schema.h"

// Turns an office's configured system number into a checked ordinal, and keeps the table that
// gives each known number its name and cities. The ordinal is read from the office's configuration
// row, where null, non-numeric text or a number outside 0 to 159 comes out as 0. That range check
// doesn't consult the table, so 22 passes although no row has it. Names, descriptions and the
// editor's value list look rows up by number, while the city search goes the other way and
// collects the numbers whose city list matches.
TnSistemaNFSe PegarSistemaNFSeEscritorio(int codigoEscrit, TnDMConexao *con)
{
    // The table belongs to the billing module: without it loaded there is no system.
    const TnTableDef *cfg = TnSchema::Instance().Find(QStringLiteral("CFGESCRITORIO"));
    if (!cfg || !cfg->FindColumn(QStringLiteral("SISTEMANFSE")))
        return nSistemaNFSe::Nenhum;
    const QVariant v = nDMSQLDataSet::PegarValorCampo(QStringLiteral("CFGESCRITORIO"), QStringLiteral("SISTEMANFSE"),
                                                      QStringLiteral("CODIGOESCRIT = ?"), {codigoEscrit}, con);
    bool ok = false;
    // A null leaves ok false, as does text that isn't a whole number, so both end as 0 in the next
    // line.
    const int n = nValor::IsNull(v) ? 0 : nValor::AsString(v).trimmed().toInt(&ok);
    return ok && n >= 0 && n <= nSistemaNFSe::Maior ? TnSistemaNFSe(n) : 0;
}

namespace
{
// A row is identified by numero alone, because a name can repeat: Ipm stands under 4 and 5, RS0096
// under 69 and 98.
struct Nome {
    int numero;
    const char *nome;
    // The city search splits this at commas and compares whole entries, so a city must carry its
    // state, as in "Natal RN". An entry without one, such as "Nota Blu", still appears in the
    // description.
    const char *cidades; // the cities the system serves, as the clerk searches for them; empty when not tied to one
};
// clang-format off
const Nome kNomes[] = {
    {1, "RS0080", ""}, {2, "Betha", ""}, {3, "NotaControl", ""}, {4, "Ipm", ""}, {5, "Ipm", ""},
    {6, "GinfesGissOnline", "Ginfes, GISS Online"}, {7, "DSF", "Campinas SP, Sorocaba SP, Belém PA, Campo Grande MS, Nova Iguaçu RJ, São Luís MA, Teresina PI, "
                  "Uberlândia MG"}, {8, "Dueto", ""},
    {10, "SC0037", "Blumenau SC, Nota Blu"}, {11, "SC0137", "Joinville SC"}, {12, "SC0126", "Itajaí SC"},
    {13, "PR0094", "Curitiba PR"}, {14, "PE0132", ""}, {15, "RN0089", "Natal RN"},
    {16, "PR0119", "Foz do Iguaçu PR"}, {17, "GovDigitalWS", ""}, {18, "SC0088", "Florianópolis SC"},
    {19, "PR0209", "Maringá PR"}, {20, "SP0529", ""}, {21, "SP0563", "São Paulo SP"}, {25, "Digifred", ""},
    {28, "GeisWeb", ""}, {29, "Pronim", ""}, {30, "SP0032", ""}, {31, "PE0111", "Olinda PE"},
    {32, "RS0080Espec", ""}, {34, "Pronim", ""}, {35, "Publica", ""}, {36, "ADM", ""},
    {37, "RO0017", "Porto Velho RO"}, {38, "SimplISS", ""}, {40, "SIGISS", ""}, {41, "PB0096", "João Pessoa PB"},
    {42, "MG0420", "Juiz de Fora MG"}, {44, "IssWeb", ""}, {46, "Bauhaus", ""}, {47, "Conam", ""},
    {49, "RS0148", "Erechim RS"}, {51, "RS0399", ""}, {56, "GO0095", "Goiânia GO"},
    {58, "GinfesGissOnline", "Ginfes, GISS Online"}, {59, "DBSeller", ""}, {62, "MG0066", "Belo Horizonte MG"},
    {66, "RS0326", ""}, {67, "FissLex", "FISS-LEX, Sinop MT"}, {69, "RS0096", "Caxias do Sul RS"},
    {74, "PR0350", "São José dos Pinhais PR"}, {76, "Abase", ""}, {79, "Equiplano", ""}, {80, "SimplISS", ""},
    {82, "BethaVersao2", ""}, {83, "Smarapd", ""}, {85, "MG0501", ""}, {95, "PronimVersao2", ""},
    {96, "PronimVersao2", ""}, {97, "MGM", ""}, {98, "RS0096", "Caxias do Sul RS"}, {102, "Memory", ""},
    {106, "AracajuSE", "Aracaju SE"}, {108, "Softplan", "Florianópolis SC"}, {122, "AracajuSE2", "Aracaju SE"},
    {126, "Coplan", ""}, {134, "RLZ", ""}, {136, "Intersol", ""}, {137, "ManausAM", "Manaus AM"},
    {148, "SimplISSv2", ""}, {152, "PublicSoft", ""}, {153, "Tinus", ""}, {154, "EddyData", ""},
    {156, "VHSys", "integrador"}, {159, "TecnoSpeed", "integrador"},
};
// clang-format on

const Nome *Achar(int sistema)
{
    // The first row with the number wins, so a second row for the same number would never be found
    // here. The pointer refers to the constant table and needs no freeing.
    for (const Nome &n : kNomes)
        if (n.numero == sistema)
            return &n;
    return nullptr;
}
} // namespace

QString NomeSistemaNFSe(int sistema)
{
    if (sistema == 0)
        return QStringLiteral("Nenhum");
    // Zero has no row in the table, which is why it is answered before the lookup.
    if (const Nome *n = Achar(sistema))
        return QString::fromLatin1(n->nome);
    return QStringLiteral("Sistema %1").arg(sistema);
}

QString CidadesSistemaNFSe(int sistema)
{
    const Nome *n = Achar(sistema);
    // A number without a row and a row without cities both give an empty string.
    return n ? QString::fromUtf8(n->cidades) : QString();
}

QString DescricaoSistemaNFSe(int sistema)
{
    if (sistema == 0)
        return QStringLiteral("Nenhum");
    const Nome *n = Achar(sistema);
    if (!n)
        return QStringLiteral("%1 - sem leiaute nesta instalação").arg(sistema);
    const QString cidades = QString::fromUtf8(n->cidades);
    // An empty city list drops the third part: 51 gives "51 - RS0399", while 12 gives "12 - SC0126
    // - Itajaí SC".
    return cidades.isEmpty() ? QStringLiteral("%1 - %2").arg(sistema).arg(QString::fromLatin1(n->nome))
                             : QStringLiteral("%1 - %2 - %3").arg(sistema).arg(QString::fromLatin1(n->nome), cidades);
}

QStringList NomesValoresSistemaNFSe()
{
    // Only the systems this installation serves: a number nothing serves cannot issue.
    QStringList out{QStringLiteral("Nenhum=0")};
    for (const Nome &n : kNomes)
        out << QStringLiteral("%1=%2").arg(DescricaoSistemaNFSe(n.numero)).arg(n.numero);
    return out;
}

QList<int> SistemasNFSeDaCidade(const QString &municipio, const QString &uf)
{
    const QString alvo = Nutil::ChaveBusca(municipio + u' ' + uf);
    QList<int> out;
    // Both parts are required. Splitting an empty city list still yields one empty entry, so a
    // blank search must not reach the comparison.
    if (municipio.trimmed().isEmpty() || uf.trimmed().isEmpty())
        return out;
    for (const Nome &n : kNomes)
        for (const QString &cidade : QString::fromUtf8(n.cidades).split(u','))
            if (Nutil::ChaveBusca(cidade) == alvo) {
                // The break leaves only the loop over this row's cities, so a number is added once
                // and later rows are still tried. Florianópolis with SC gives 18 and 108, in table
                // order.
                out << n.numero;
                break;
            }
    return out;
}
