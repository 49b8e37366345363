// The collection machinery: the base that title sources and bank layouts share, the run managers of a
// remittance and of a return, and the nosso número of the banks.
//
// A run holds one record set (IKalvoRemessaRegistros, created by name when the manager is built). The title
// source fills it with one row per title; the layout writes the file from it. In a return the layout adds one
// row per paid line and then asks the record set to post them.
#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "framework/contracts/RemessaRegistros.h"

class TnClientDataSet;
class TnpqPowerParam;

namespace Ncobranca
{

// The options of a remittance, as the codes of the remittance panel.
struct TnArgsGravar {
    QString CodigoEscrit, Data, Mensagem, CaminhoArquivo, EmissaoBoleto, NossoNumero, Juro, Multa, Protesto,
        ProtestoDias, Carteira, PostagemTitulo, TipoCobranca, EspecieTitulo, BxaDevolucao, BxaDevolucaoDias,
        ProducaoTeste;
    int CaixaConta = 0;
    QString PrefixoNossoNumero;
};

class TnRemessaDados
{
  public:
    TnRemessaDados();
    virtual ~TnRemessaDados();
    TnRemessaDados(const TnRemessaDados &) = delete;
    TnRemessaDados &operator=(const TnRemessaDados &) = delete;

    void SetRegistros(IKalvoRemessaRegistros *registros) { FRegistros = registros; }
    IKalvoRemessaRegistros &Registros() const; // throws EnException before a manager handed one
    TnClientDataSet &DataSet() const;
    void SetPanel(TnpqPowerParam *panel) { FPanel = panel; }
    TnpqPowerParam *Panel() const { return FPanel; }

    // The current row, by record-set field name (letter case ignored).
    void SetValor(const QString &campo, const QVariant &valor);
    QVariant Valor(const QString &campo) const;
    void LimparValores() { FValores.clear(); }
    // Appends the current values as one row of the record set and clears them, so that a line never
    // carries a value of the line before. Fields not set stay null.
    void Adicionar(bool reservado = false);

    void SetMensagem(const QString &texto) { FMensagens << texto; }
    void AdicionarMensagem(const QString &texto) { FMensagens << texto; }
    bool ProximaMsg() const { return FPosMensagem < FMensagens.size(); }
    QString GetMensagem() { return FMensagens.value(FPosMensagem++).trimmed(); }
    const QStringList &GetMensagens() const { return FMensagens; }
    QStringList &Erros() { return FErros; }

    int Layout() const { return FLayout; }
    void SetLayout(int layout) { FLayout = layout; }
    bool Sigcb() const { return FSigcb; }
    void SetSigcb(bool sigcb) { FSigcb = sigcb; }

  private:
    IKalvoRemessaRegistros *FRegistros = nullptr;
    TnpqPowerParam *FPanel = nullptr;
    QHash<QString, QVariant> FValores; // upper-case field name
    QStringList FMensagens;
    int FPosMensagem = 0;
    QStringList FErros;
    int FLayout = 0;
    bool FSigcb = false;
};

class TnOrigemRem : public TnRemessaDados
{
  public:
    virtual void Gerar() = 0;
};

class TnDestinoRem : public TnRemessaDados
{
  public:
    // The cash accounts configured for the bank.
    virtual QList<int> PegarCodigosCaixaConta(int banco);
    // Whether bank, agency and account belong to a cash account; its code in `codigo` when so.
    virtual bool VerificarCfgBancaria(int &codigo, int banco, qint64 agencia, qint64 conta, const QString &cedente);
    virtual void Gravar(const TnArgsGravar &args) = 0;
    virtual void Ler(const QString &codigoEscrit, const QString &caminhoArquivo, const QString &tipoCobranca,
                     const QDate &dataBaixa) = 0;
};

class TnGerente
{
  public:
    // Creates the record set by its registered name "TKalvoDMRemessa"; a record set may be given instead.
    explicit TnGerente(std::unique_ptr<IKalvoRemessaRegistros> registros = nullptr);
    virtual ~TnGerente();
    TnGerente(const TnGerente &) = delete;
    TnGerente &operator=(const TnGerente &) = delete;

    IKalvoRemessaRegistros &Registros() const { return *FRegistros; }
    TnClientDataSet &DataSet() const;
    void SetPanel(TnpqPowerParam *panel) { FPanel = panel; }
    TnpqPowerParam *Panel() const { return FPanel; }

  protected:
    void Preparar(TnRemessaDados *dados) const;

  private:
    std::unique_ptr<IKalvoRemessaRegistros> FRegistros;
    TnpqPowerParam *FPanel = nullptr;
};

class TnGerenteRemessa : public TnGerente
{
  public:
    using TnGerente::TnGerente;
    void SetOrigem(TnOrigemRem *origem) { FOrigem = origem; }
    void SetDestino(TnDestinoRem *destino) { FDestino = destino; }
    // The source fills the record set, then the layout writes the file.
    void Gerar(const TnArgsGravar &args);

  private:
    TnOrigemRem *FOrigem = nullptr;
    TnDestinoRem *FDestino = nullptr;
};

class TnGerenteRetorno : public TnGerente
{
  public:
    using TnGerente::TnGerente;
    void SetDestino(TnDestinoRem *destino) { FDestino = destino; }
    void Ler(const QString &codigoEscrit, const QString &caminhoArquivo, const QString &tipoCobranca,
             const QDate &dataBaixa);

  private:
    TnDestinoRem *FDestino = nullptr;
};

// The nosso número with its check digit as the bank prints it. `banco` as 3 digits ("001", "104");
// `base` the agreement code (Banco do Brasil) or empty; `sequencia` the title's number. Banco do Brasil:
// agreement of 7 digits + 10 of the sequence (no digit); of 6 digits + 5 + digit; of 4 digits + 7 + digit.
// Caixa: the sequence in 10 digits + its digit. Banco do Nordeste (4): 7 digits + digit. Bradesco (237): 11
// digits + digit over carteira (`base`) and number; with `correspondente` 237 the base is carteira (2) + year
// (2) + prefix (3) and the number takes 6 digits. Itaú (341): 8 digits + the modulo-10 digit over `base`
// (agency 4, account 5, carteira 3) and number. Mercantil (389): 10 digits + digit over agency (`base`) and
// number. Unicred (91, 136): 10 digits + digit. Banrisul (41): 8 digits + its two digits. Sicoob (756): 7 digits, "-"
// and the digit over `base` (agency 4, beneficiary code 10) and number. HSBC (399), with `hsbc` (registered
// collection): the range of `base` (5) + 5 digits + the digit of M11NossoNumeroBNB with weights up to 7; without it
// (CNR): 13 digits, their digit, "4" and a second digit over the sum of those 15 digits, the beneficiary code
// (`base`) and the due date `data` as ddmmyy ("5" and no date when `data` is not set), both by M11RestoHSBC.
// BESC (27): 8 digits, no check digit. Unibanco (409): 10 digits + M11NossoNumeroUNI. Safra (422): 9 digits.
// AILOS (85): the account with its digit (`base`, 8) + 9 digits, no check digit. Uniprime (84): 11 digits, the
// digit printed apart (M11NossoNumeroBRA over carteira and number). Throws EnException for a bank it has no rule
// for, or a sequence that does not fit.
QString GerarNossoNumero(const QString &banco, const QString &base, const QString &sequencia, bool hsbc = false,
                         int carteira = 0, const QDate &data = QDate(), int correspondente = 0);
// Banco do Brasil's modulo-11 digit (weights 9 down to 2 from the right; remainder 10 is "X").
QString M11NossoNumeroBB(const QString &digitos);
// Bradesco's modulo-11 digit of carteira + nosso número (weights 2 to 7): remainder 0 is "0", 1 is "P".
QString M11NossoNumeroBRA(const QString &digitos);
// Modulo 11 with weights 2 to `pesoMaximo`: remainder 0 or 1 gives "0", else 11 - remainder (Banco do
// Nordeste with weights up to 8; Mercantil and Unicred up to 9).
QString M11NossoNumeroBNB(const QString &digitos, int pesoMaximo = 8);
// HSBC's unregistered-collection digit: the remainder of the modulo-11 sum (weights 2 to 9) itself, 10 giving 0.
QString M11RestoHSBC(const QString &digitos);
// Banrisul's two digits ("NC"): modulo 10, then modulo 11 over the digits and the first one.
QString M11NossoNumeroBANRISUL(const QString &digitos);
// The 25-character key of the state banks (ASBACE) that BESC's free field is: nosso número (8), account (7),
// agency (3), "00", bank (3) and the key's double digit as M11NossoNumeroBANRISUL computes it.
QString GerarChaveASBACE(const QString &nossoNumero, const QString &conta, const QString &agencia,
                         const QString &banco = QStringLiteral("027"));
// The digits BESC prints after its direct-collection (336) nosso número and agreement: modulo 11, weights 2 to 9,
// remainder 0 or 1 giving 0.
QString M11BescTRX336(const QString &digitos);
// Unibanco's digit of the nosso número and of its "super digit": modulo 11, weights 2 to 9, remainder 0 or 1
// giving 0.
QString M11NossoNumeroUNI(const QString &digitos);
// Sicoob's digit: agency, beneficiary code and number weighted 3, 1, 9, 7 from the left, modulo 11.
QString M11NossoNumeroSicoob(const QString &digitos);
// A Caixa beneficiary code of seven digits (the newer codes), as opposed to the six-digit ones.
bool EhCodigoBeneficiario7DigitosCEF(const QString &codigo);

} // namespace Ncobranca
