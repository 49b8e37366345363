// The data dictionary's captions of the columns and entries that many tables share.
#include "framework/data/Dicionario.h"

#include <QHash>

namespace
{

// Answers which Portuguese caption belongs to a column or dictionary entry, and whether a column
// is one of the three record stamps. The captions sit in one hash, filled on first use and
// constant afterwards; most are written out, and families of names with a regular pattern are made
// by loops. nRotuloDicionario looks in it by dictionary entry first and then by column name, while
// nCampoCarimbo compares names on its own and does not use the hash. Keys must be in upper case,
// since lookups fold the name they are given before searching.
const QHash<QString, QString> &rotulos()
{
    // A static local filled by a lambda called on the spot: the language runs it once, even when
    // several threads arrive together, and the const hash can then be read without a lock.
    static const QHash<QString, QString> r = [] {
        QHash<QString, QString> h;
        // Adds one entry. A name given twice does not fail: insert replaces the earlier caption,
        // so the last one wins.
        const auto def = [&h](const char *nome, const char *rotulo) {
            // Names are plain ASCII, but captions carry accents and must be read as UTF-8; as
            // Latin-1, each accented letter would come out as two wrong characters.
            h.insert(QString::fromLatin1(nome), QString::fromUtf8(rotulo));
        };
        // record stamps
        def("ORIGEMDADO", "Origem do Dado");
        def("CODIGOUSUARIO", "Usuário");
        def("DATAHORALCTO", "Lançamento");
        // offices, companies, persons, clients
        def("CODIGOESCRIT", "Escritório");
        def("NOMEESCRIT", "Nome do Escritório");
        def("CODIGOEMPRESA", "Empresa");
        def("NOMEEMPRESA", "Nome da Empresa");
        def("CODIGOESTAB", "Estabelecimento");
        // Several names may share a caption, here the code and the name of an establishment, so a
        // caption cannot be traced back to a single column.
        def("NOMEESTAB", "Estabelecimento");
        def("NOMEESTABCOMPLETO", "Razão Social");
        def("NOMEFANTASIA", "Nome Fantasia");
        def("CODIGOCLIENTE", "Cliente");
        def("CODIGOPESSOAFIN", "Pessoa");
        def("RAZAOSOCIALCLIENTE", "Razão Social");
        def("NOME", "Nome / Razão Social");
        def("TIPOINSCR", "Tipo Inscrição");
        def("TIPOINSCFEDERAL", "Tipo Inscrição");
        def("INSCRFEDERAL", "CNPJ/CPF");
        def("INSCFEDERAL", "CNPJ/CPF");
        def("CODIGOSEGMENTO", "Segmento");
        def("DATAINICIOATIV", "Início das Atividades");
        def("ANEXOENQSIMPLES", "Anexo do Simples Nacional");
        def("CODIGOATIVMUNIC", "Atividade Municipal");
        def("CODIGOATIVFEDERAL", "Código CNAE");
        def("PAGINAINTERNET", "Página Internet");
        def("EMAIL", "E-mail");
        def("DDDFONE", "DDD");
        def("NUMEROFONE", "Telefone");
        def("SEQUENCIA", "Sequência");
        // places
        def("SIGLAESTADO", "UF");
        def("NOMEESTADO", "Estado");
        def("MASCINSCRESTAD", "Máscara Inscrição Estadual");
        def("CODIGOMUNIC", "Município");
        def("CODIGOMUNICIPIO", "Município (IBGE)");
        def("NOMEMUNIC", "Município");
        def("VALORMINISSRETIDO", "Valor Mínimo ISS Retido");
        def("CODIGOTIPOLOGRAD", "Tipo Logradouro");
        def("DESCRTIPOLOGRAD", "Tipo Logradouro");
        // Keys match letter for letter. This spelling and the shorter LOGRAD of the two entries
        // above are different keys, and changing one here would make lookups by the old name come
        // back empty.
        def("CODIGOLOGRADORO", "Logradouro");
        def("NOMELOGRADORO", "Logradouro");
        def("CODIGOBAIRRO", "Bairro");
        def("NOMEBAIRRO", "Bairro");
        def("CODIGOENDERECO", "Endereço");
        def("NUMENDERESTAB", "Número");
        def("COMPLEMENTO", "Complemento");
        def("CEP", "CEP");
        def("CODIGOTABFERIADO", "Tabela de Feriados");
        def("DESCRTABFERIADO", "Tabela de Feriados");
        // money
        def("CODIGOMOEDA", "Moeda");
        def("NOMEMOEDA", "Moeda");
        def("VALORCOTACAO", "Cotação");
        def("DATACOTACAO", "Data Cotação");
        // services, invoices, receivables
        def("CODIGOSERVICOESCRIT", "Serviço");
        def("DESCRSERVICOESCRIT", "Descrição do Serviço");
        def("SERIENS", "Série");
        def("NUMERONS", "Número Nota");
        def("NUMEROLOTERPS", "Lote RPS");
        def("NUMERODCTOCR", "Documento");
        def("SEQDOC", "Sequência");
        def("NOMEARQUIVOBLOB", "Arquivo");
        def("FPRCHAVELCTOCTB", "Lançamento Contábil");
        def("CFPS", "CFPS");
        def("PERIODOAPURACAO", "Período Apuração");
        def("PERIODOAPURACAODCTF", "Período Apuração DCTF");
        def("VCTOSABDOMFER", "Vencimento em Sábado, Domingo ou Feriado");
        def("ID", "Identificador");
        def("CODIGOCAIXACONTA", "Conta Caixa");
        def("CODIGOCAIXAPLANO", "Conta do Plano");
        def("DESCRCAIXACONTA", "Conta Caixa");
        def("CODIGOBANCO", "Banco");
        def("NOMEBANCO", "Banco");
        def("NUMEROAGENCIA", "Agência");
        def("NOMEAGENCIA", "Agência");
        def("POSTOBENEFICIARIO", "Posto Beneficiário");
        // The general entry; the loop over clients and suppliers further down adds the names that
        // extend this one with a suffix.
        def("CODIGOHISTCTB", "Histórico");
        def("DESCRHISTCTB", "Histórico");
        // taxes
        def("CODIGOIMPOSTO", "Imposto");
        def("VARIACAOIMPOSTO", "Variação");
        def("DESCRIMPOSTO", "Imposto");
        // Captions equal to their key are still needed, because a name missing from the hash gives
        // an empty caption and not the name itself.
        def("ISS", "ISS");
        def("IRRF", "IRRF");
        def("PIS", "PIS");
        def("COFINS", "COFINS");
        def("CSLL", "CSLL");
        def("INSS", "INSS");
        def("CONSIDLIMPIS", "Considera Limite PIS");
        def("CONSIDLIMCOFINS", "Considera Limite COFINS");
        def("CONSIDLIMCSLL", "Considera Limite CSLL");
        def("PERCENTEXPORTIMPORTALIQUOTA", "Alíquota % Exp/Imp");
        def("NATUREZAOPERACAO", "Natureza Operação");
        def("REGIMEESPECIALTRIBUTACAO", "Regime Especial Tributação");
        def("OPTANTESIMPLESNACIONAL", "Optante Simples Nacional");
        def("INCENTIVADORCULTURAL", "Incentivador Cultural");
        def("NUMEROCADMOBCONTRIB", "Cadastro Mobiliário Contribuintes");
        def("NUMEROLOTE", "Número Lote");
        def("CONTABILIZA", "Contabilizar");
        def("DETALHASERVICOSNF", "Detalhar Serviços NF");
        def("LIMITEPISCONFINSCSLL", "Valor Mínimo PIS/COFINS/CSLL");
        def("VALORMINIMOIMPFEDERAL", "Valor Mínimo Imposto Federal");
        def("VALORMINIMOINSS", "Valor Mínimo INSS");
        def("INTEGRARPGTOCAIXA", "Integrar Pagamentos");
        // The payment side is written out because its captions do not follow one pattern:
        // discounts are "Receita" while fines and interest are "Despesa". The receipt side is
        // regular and comes from a loop below.
        def("CODIGOCAIXAPLANOPGTO", "Plano Despesa Pagamentos");
        def("CODIGOCAIXAPLANOPGTOMULTA", "Plano Despesa Multas Pagamentos");
        def("CODIGOCAIXAPLANOPGTOJURO", "Plano Despesa Juros Pagamentos");
        def("CODIGOCAIXAPLANOPGTODCTO", "Plano Receita Descontos Pagamentos");
        def("SISTEMANFSE", "Sistema NFS-e");
        def("CODIGOTABCTBFINISSRETIDO", "Tabela Contábil ISS Retido");
        // The three taxes taken together have entries of their own; the loop below only makes
        // names that end in a single tax.
        def("CODIGOIMPOSTOPISCOFINSCSLL", "Código Recolhimento PIS/COFINS/CSLL");
        def("VARIACAOIMPOSTOPISCOFINSCSLL", "Variação Imposto PIS/COFINS/CSLL");
        def("VARIACAOIMPOSTODCTF", "Variação Imposto DCTF");
        // Four entries for each of the six taxes, 24 in all. PIS gives ALIQPIS "Alíquota PIS (%)",
        // CODIGOIMPOSTOPIS "Código Recolhimento PIS", VARIACAOIMPOSTOPIS "Variação Imposto PIS"
        // and CODIGOTABCTBFINPIS "Tabela Contábil PIS".
        for (const char *imposto : {"ISS", "IRRF", "INSS", "CSLL", "PIS", "COFINS"}) {
            const QString i = QString::fromLatin1(imposto);
            // Only %1 is replaced; the bare percent sign in the parentheses has no digit after it,
            // so arg leaves it in the caption.
            h.insert(QStringLiteral("ALIQ") + i, QStringLiteral("Alíquota %1 (%)").arg(i));
            h.insert(QStringLiteral("CODIGOIMPOSTO") + i, QStringLiteral("Código Recolhimento ") + i);
            h.insert(QStringLiteral("VARIACAOIMPOSTO") + i, QStringLiteral("Variação Imposto ") + i);
            h.insert(QStringLiteral("CODIGOTABCTBFIN") + i, QStringLiteral("Tabela Contábil ") + i);
        }
        // Two entries for each of the four suffixes. CODIGOHISTCTBCLIENTE gets "Histórico Contábil
        // Cliente", and CODIGOHISTCTBFORNRECEB gets "Histórico Contábil Fornecedor Pagamento".
        for (const char *t : {"CLIENTE", "CLIENTERECEB", "FORN", "FORNRECEB"}) {
            const QString s = QString::fromLatin1(t);
            const QString quem =
                s.startsWith(QLatin1String("CLIENTE")) ? QStringLiteral("Cliente") : QStringLiteral("Fornecedor");
            // The same RECEB ending reads as a receipt for a client but as a payment for a
            // supplier, so the word depends on quem, which must be set first. Without that ending
            // nothing is added.
            const QString quando =
                s.endsWith(QLatin1String("RECEB"))
                    ? (quem == QLatin1String("Cliente") ? QStringLiteral(" Recebimento") : QStringLiteral(" Pagamento"))
                    : QString();
            h.insert(QStringLiteral("CODIGOHISTCTB") + s, QStringLiteral("Histórico Contábil ") + quem + quando);
            h.insert(QStringLiteral("COMPLHISTCTB") + s,
                     QStringLiteral("Complemento Histórico Contábil ") + quem + quando);
        }
        // CODIGOCAIXAPLANORCTOMULTA becomes "Plano Despesa / Receita Multas Recebimentos".
        for (const char *t : {"MULTA", "JURO", "DCTO", "TARIFA"}) {
            const QString s = QString::fromLatin1(t);
            // "Tarifa" is the fallback of the chain, so a suffix added to the list without a
            // branch of its own would get that caption.
            const QString nome = s == QLatin1String("MULTA")  ? QStringLiteral("Multas")
                                 : s == QLatin1String("JURO") ? QStringLiteral("Juros")
                                 : s == QLatin1String("DCTO") ? QStringLiteral("Descontos")
                                                              : QStringLiteral("Tarifa");
            h.insert(QStringLiteral("CODIGOCAIXAPLANORCTO") + s,
                     QStringLiteral("Plano Despesa / Receita %1 Recebimentos").arg(nome));
        }
        // banks, states and municipalities, establishments
        def("CODIGOAGENCIABANC", "Código Agência");
        def("DIGITOAGENCIA", "Dígito Agência");
        def("CODIGOIBGE", "Código IBGE");
        def("ESTADOBRASIL", "Estado do Brasil");
        def("CODIGOPAIS", "País");
        def("CODIGORAIS", "Código RAIS");
        def("CODIGOFEDERAL", "Código Federal");
        def("CODIGOESTAD", "Código Estadual");
        def("CODIGOSECUND", "Código Secundário");
        def("INTEGRARNFSEAPITERC", "NFS-e por Integrador");
        def("CODIGOTIPOLOGRADORO", "Tipo Logradouro");
        def("INSCRESTAD", "Inscrição Estadual");
        def("INSCRMUNIC", "Inscrição Municipal");
        def("ENDERECOESTAB", "Endereço");
        def("COMPLENDERESTAB", "Complemento");
        def("BAIRROENDERESTAB", "Bairro");
        def("CEPENDERESTAB", "CEP");
        def("APELIDO", "Apelido / Nome Fantasia");
        def("CODIGOPESSOA", "Código Pessoa");
        def("DTCADASTRO", "Data Cadastro");
        def("DATAINICIALFATUSU", "Faturamento Usuário: Data Inicial");
        def("DATAFINALFATUSU", "Faturamento Usuário: Data Final");
        def("CODIGOTRIBMUNICSERVICO", "Código Tributação Municipal");
        def("CODIGOGRUPOIMPOSTO", "Grupo Imposto");
        // Kept apart from the loop over taxes, whose pattern would have given "Código Recolhimento
        // DCTF".
        def("CODIGOIMPOSTODCTF", "Código DCTF");
        def("IDTOTAL", "Identificador Completo");
        // financial transactions, cash, cheques, payables and receivables
        def("CODIGOACERTO", "Transação");
        def("OPERACAOACERTO", "Operação");
        def("CODIGOCAIXA", "Lançamento Caixa");
        def("DATACAIXA", "Data");
        def("VALORCAIXA", "Valor");
        def("HISTORICOCAIXA", "Histórico");
        def("TIPOMOVCAIXA", "Tipo Movimento");
        def("ORIGEMCAIXA", "Origem");
        def("ORIGEMLCTOCAIXA", "Origem do Lançamento");
        def("LCTOCONCICAIXA", "Conciliado");
        def("CODIGOCONTA", "Conta");
        def("CODIGOCONTABANC", "Conta Bancária");
        def("CODIGOCENTROCUSTO", "Centro de Custo");
        def("NATURLCTOCUSTO", "Natureza");
        def("VALORCUSTO", "Valor");
        def("CODIGOCHEQUE", "Cheque");
        def("STATUSCHEQUE", "Situação do Cheque");
        def("SEQCHEQUEDET", "Sequência");
        def("DATADETALHE", "Data");
        def("HISTORICODETALHE", "Histórico");
        def("CODIGOPAGARCAB", "Conta a Pagar");
        def("CODIGOPAGAR", "Parcela");
        def("CODIGORECEBERCAB", "Conta a Receber");
        def("CODIGORECEBER", "Parcela");
        def("CODIGOREMESSA", "Remessa");
        def("CODIGOTITULO", "Título");
        def("CODIGOTITULOBAIXA", "Baixa do Título");
        def("VALORDEB", "Débito");
        def("VALORCRED", "Crédito");
        def("VALORDESCONTO", "Desconto");
        def("VALORJURO", "Juros");
        def("VALORMULTA", "Multa");
        def("VALORTARIFA", "Tarifa");
        def("HASHCODE", "Código de Verificação");
        // Makes MASCGRUPO1 to MASCGRUPO9, captioned "Máscara Grupo 1" to "Máscara Grupo 9".
        for (int n = 1; n <= 9; ++n)
            h.insert(QStringLiteral("MASCGRUPO%1").arg(n), QStringLiteral("Máscara Grupo %1").arg(n));
        // parameters of processes named by their dictionary entry
        def("DICDATA", "Data");
        return h;
    }();
    return r;
}

} // namespace

// The dictionary entry wins over the column name, and letter case does not matter. An empty entry
// with "codigobanco" gives "Banco"; an entry the hash does not hold, with the name "CEP", falls
// back to "CEP". When neither is known the result is an empty string, which the caller must be
// ready for.
QString nRotuloDicionario(const QString &dicionario, const QString &nome)
{
    const QHash<QString, QString> &r = rotulos();
    if (!dicionario.isEmpty())
        if (const auto it = r.constFind(dicionario.toUpper()); it != r.cend())
            return *it;
    return r.value(nome.toUpper());
}

// Compares the whole name, ignoring case: "datahoralcto" is a stamp, "CODIGOUSUARIO2" is not. Only
// the name is looked at, so a column called CODIGOUSUARIO counts as a stamp in whatever table it
// stands.
bool nCampoCarimbo(const QString &nome)
{
    return nome.compare(QLatin1String("ORIGEMDADO"), Qt::CaseInsensitive) == 0 ||
           nome.compare(QLatin1String("CODIGOUSUARIO"), Qt::CaseInsensitive) == 0 ||
           nome.compare(QLatin1String("DATAHORALCTO"), Qt::CaseInsensitive) == 0;
}
